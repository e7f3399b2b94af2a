/*
 * Formats 32-bit UTC seconds as text and inserts separators into compact timestamps; the functions
 * do not depend on one another.
 */
#include "player/core/parsers/time_text.h"

namespace {

std::tm BreakDownUtc(std::int32_t seconds) {
  const std::time_t t = seconds;
  std::tm parts{};
  // A 32-bit count of seconds reaches only the years 1901 to 2038.
  gmtime_r(&t, &parts);
  return parts;
}

}  // namespace

CString FormatUtcTime(std::int32_t seconds) {
  const std::tm t = BreakDownUtc(seconds);
  CString text;
  text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
              t.tm_sec);
  return text;
}

CString FormatUtcTimeHundredths(std::int32_t seconds, int hundredths) {
  CString text = FormatUtcTime(seconds);
  // Only the low seven bits are printed, so 130 shows as "02".
  text.AppendFormat(L".%02d", hundredths & 0x7F);
  return text;
}

CString InsertTimestampSeparators(const CString& text) {
  struct Separator {
    int position;
    wchar_t character;
  };
  static constexpr Separator kSeparators[] = {{4, L'/'}, {7, L'/'}, {10, L' '}, {13, L':'}, {16, L':'}};
  std::wstring out = text.str();
  for (const Separator& s : kSeparators) {
    // Each insert shifts later characters, so the positions include earlier separators.
    // "20160102101112" becomes "2016/01/02 10:11:12", and the same text with "34" appended also
    // gets "." before the "34".
    if (static_cast<std::size_t>(s.position) >= out.size()) break;
    out.insert(static_cast<std::size_t>(s.position), 1, s.character);
  }
  if (out.size() > 19) out.insert(19, 1, L'.');
  return CString(std::move(out));
}

void TmToSystemTime(const std::tm& in, SYSTEMTIME& out) {
  out.wYear = static_cast<WORD>(in.tm_year + 1900);
  out.wMonth = static_cast<WORD>(in.tm_mon + 1);
  out.wDay = static_cast<WORD>(in.tm_mday);
  out.wHour = static_cast<WORD>(in.tm_hour);
  out.wMinute = static_cast<WORD>(in.tm_min);
  out.wSecond = static_cast<WORD>(in.tm_sec);
}
