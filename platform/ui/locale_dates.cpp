/*
 * Holds the short date pattern, the separator and today, each of which a test can replace, and
 * formats and parses dates with that pattern. The pattern is always reduced to numeric fields
 * first, so dates are written as numbers and read back as three numbers in the pattern's field
 * order. GetLocaleInfoW hands the pattern and separator to callers that ask by locale type.
 */
#include "platform/ui/locale_dates.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <vector>

namespace orvo::ui {

namespace {

// Test overrides: an empty pattern or separator, or a today with year 0, falls back to the
// standing value.
CString g_pattern;
CString g_separator;
SYSTEMTIME g_today{};

// The desktop's short date of the programs' users, year first in numbers
// ("2026-12-14"): the date fields show a day as the pages' own captions
// and clocks write it, whatever the system's locale would (its C locale
// writes "14 Dec 2026").
constexpr wchar_t kShortDatePattern[] = L"yyyy-MM-dd";

QDate ToQDate(const SYSTEMTIME& d) { return QDate(d.wYear, d.wMonth, d.wDay); }

// Short dates are written and read as numbers: a month by name (Qt's
// pattern of the C locale is "d MMM yyyy") becomes its two-digit number.
CString NumericPattern(const CString& pattern) {
  // Walks runs of one letter: "MMM" or longer becomes "MM", and every other run is copied, so "d
  // MMM yyyy" gives "d MM yyyy".
  std::wstring out;
  const std::wstring in = pattern.GetString();
  for (size_t i = 0; i < in.size();) {
    size_t n = 1;
    while (i + n < in.size() && in[i + n] == in[i]) ++n;
    out.append(in[i] == L'M' && n > 2 ? 2 : n, in[i]);
    i += n;
  }
  return CString(out.c_str());
}

}  // namespace

CString ShortDatePattern() { return NumericPattern(g_pattern.IsEmpty() ? CString(kShortDatePattern) : g_pattern); }

CString DateSeparator() {
  if (!g_separator.IsEmpty()) return g_separator;
  // The separator is the pattern's first non-letter, "-" for "yyyy-MM-dd"; a pattern made only of
  // letters gives "/".
  const std::wstring pattern = ShortDatePattern().GetString();
  for (wchar_t c : pattern) {
    if (!std::iswalpha(c)) return CString(std::wstring(1, c).c_str());
  }
  return CString(L"/");
}

bool IsValidDate(const SYSTEMTIME& date) { return date.wYear >= 100 && ToQDate(date).isValid(); }

int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  // Orders dates by a packed number (2026-12-14 gives 20261214); only the sign of the difference
  // means anything, not its size.
  const auto key = [](const SYSTEMTIME& d) { return d.wYear * 10000 + d.wMonth * 100 + d.wDay; };
  return key(a) - key(b);
}

CString FormatShortDate(const SYSTEMTIME& date) {
  const std::wstring pattern = ShortDatePattern().GetString();
  std::wstring out;
  for (size_t i = 0; i < pattern.size();) {
    const wchar_t c = pattern[i];
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    wchar_t field[16] = {};
    const wchar_t lower = static_cast<wchar_t>(std::towlower(c));
    // Runs of d and M become numbers, and a doubled letter pads to two digits. "yy" keeps the last
    // two digits of the year (2026 gives 26), and three or more y letters give four digits. A
    // lowercase m and any other run are copied as they are.
    if (lower == L'd' && n <= 2) {
      std::swprintf(field, 16, n == 2 ? L"%02d" : L"%d", date.wDay);
    } else if (c == L'M' && n <= 2) {
      std::swprintf(field, 16, n == 2 ? L"%02d" : L"%d", date.wMonth);
    } else if (lower == L'y') {
      if (n <= 2) {
        std::swprintf(field, 16, n == 2 ? L"%02d" : L"%d", date.wYear % 100);
      } else {
        std::swprintf(field, 16, L"%04d", date.wYear);
      }
    } else {
      out.append(n, c);
      i += n;
      continue;
    }
    out += field;
    i += n;
  }
  return CString(out.c_str());
}

bool ParseShortDate(const CString& text, SYSTEMTIME* date) {
  std::vector<int> numbers;
  std::vector<size_t> digits;
  const std::wstring s = text.GetString();
  // Splits the text into runs of digits; spaces and punctuation only separate them, and any other
  // character means the text is no date.
  for (size_t i = 0; i < s.size();) {
    if (!std::iswdigit(s[i])) {
      if (!std::iswspace(s[i]) && !std::iswpunct(s[i])) return false;
      ++i;
      continue;
    }
    size_t j = i;
    int value = 0;
    // No field has more than four digits; a longer one is no date (cast to
    // a 16-bit field it would wrap round to another, valid one).
    while (j < s.size() && std::iswdigit(s[j]) && j - i < 4) value = value * 10 + (s[j++] - L'0');
    if (j < s.size() && std::iswdigit(s[j])) return false;
    numbers.push_back(value);
    digits.push_back(j - i);
    i = j;
  }
  if (numbers.size() != 3) return false;
  // Field order from the pattern's letters.
  std::vector<wchar_t> order;
  const std::wstring pattern = ShortDatePattern().GetString();
  // Each of d, m and y is taken once, at its first place; a pattern lacking one of them falls back
  // to month, day, year.
  for (size_t i = 0; i < pattern.size(); ++i) {
    const wchar_t lower = static_cast<wchar_t>(std::towlower(pattern[i]));
    if ((lower == L'd' || lower == L'm' || lower == L'y') && (order.empty() || order.back() != lower) &&
        std::find(order.begin(), order.end(), lower) == order.end())
      order.push_back(lower);
  }
  if (order.size() != 3) order = {L'm', L'd', L'y'};
  SYSTEMTIME result{};
  for (size_t k = 0; k < 3; ++k) {
    int v = numbers[k];
    switch (order[k]) {
      case L'd': result.wDay = static_cast<WORD>(v); break;
      case L'm': result.wMonth = static_cast<WORD>(v); break;
      default:
        // Only a year of one or two digits is widened: 29 gives 2029 and 30 gives 1930, while
        // "0029" stays year 29 and then fails the check for years below 100.
        if (digits[k] <= 2) v += v < 30 ? 2000 : 1900;
        result.wYear = static_cast<WORD>(v);
        break;
    }
  }
  if (!IsValidDate(result)) return false;
  // The result is rebuilt so its day of the week is filled in; a null date pointer only checks the
  // text.
  if (date) *date = MakeSystemDate(result.wYear, result.wMonth, result.wDay);
  return true;
}

SYSTEMTIME MakeSystemDate(int year, int month, int day) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  // QDate counts Monday as 1 through Sunday as 7; the modulo makes Sunday 0.
  t.wDayOfWeek = static_cast<WORD>(QDate(year, month, day).dayOfWeek() % 7);
  return t;
}

SYSTEMTIME Today() {
  if (g_today.wYear != 0) return g_today;
  const QDate d = QDate::currentDate();
  return MakeSystemDate(d.year(), d.month(), d.day());
}

void SetLocaleForTesting(const CString& shortDatePattern, const CString& separator) {
  g_pattern = shortDatePattern;
  g_separator = separator;
}

void SetTodayForTesting(const SYSTEMTIME& today) { g_today = today; }

}  // namespace orvo::ui

int GetLocaleInfoW(LCID, LCTYPE type, LPWSTR buffer, int size) {
  CString value;
  if (type == LOCALE_SDATE) {
    value = orvo::ui::DateSeparator();
  } else if (type == LOCALE_SSHORTDATE) {
    value = orvo::ui::ShortDatePattern();
  } else {
    return 0;
  }
  const std::wstring text = value.GetString();
  const int needed = static_cast<int>(text.size()) + 1;
  // With no room or no buffer the call only reports the size. Otherwise the value is cut to fit:
  // "yyyy-MM-dd" into a size of 5 copies "yyyy" and returns 5.
  if (size == 0 || !buffer) return needed;
  const int n = std::min(needed - 1, size - 1);
  std::wmemcpy(buffer, text.data(), static_cast<size_t>(n));
  buffer[n] = L'\0';
  return n + 1;
}
