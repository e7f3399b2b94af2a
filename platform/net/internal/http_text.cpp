/*
 * Turns wide text from the Internet-class interface into the narrow forms that libcurl and the
 * header list take: a percent-encoded URL, header lines split and stripped of CR, and a
 * length-bounded copy of wide text.
 */
#include "platform/net/internal/http_text.h"

#include <cwchar>

#include "platform/base/textconv.h"

namespace orvo::net {

std::string UrlForTransfer(LPCWSTR url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string narrow = orvo::platform::WideToNarrow(url ? url : L"");
  std::string out;
  out.reserve(narrow.size());
  for (const char c : narrow) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes, space, DEL and each byte of a multibyte character are encoded, so "a b"
    // becomes "a%20b". A printable "%" passes through, which keeps existing escapes.
    if (b <= 0x20 || b >= 0x7F) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> SplitHeaderLines(LPCWSTR headers, long length) {
  std::vector<std::string> lines;
  if (!headers) return lines;
  // A positive length bounds the text; zero or a negative length reads up to the terminating zero.
  const std::wstring text = length > 0 ? BoundedWide(headers, static_cast<DWORD>(length)) : std::wstring(headers);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (!line.empty()) lines.push_back(orvo::platform::WideToNarrow(line));
    start = end + 1;
  }
  return lines;
}

std::wstring BoundedWide(const void* buffer, DWORD length) {
  if (!buffer) return {};
  const auto* text = static_cast<const wchar_t*>(buffer);
  std::size_t n = 0;
  while (n < length && text[n] != L'\0') ++n;
  return std::wstring(text, n);
}

}  // namespace orvo::net
