#include "platform/base/textconv.h"

#include <algorithm>

namespace orvo::platform {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::string WideToNarrow(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t wc : wide) {
    auto cp = static_cast<char32_t>(wc);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    AppendUtf8(out, cp);
  }
  return out;
}

std::wstring NarrowToWide(std::string_view narrow) {
  // Malformed input never yields a character its bytes do not spell: a cut
  // sequence becomes one replacement character for the bytes it has, and an
  // overlong form, an encoded surrogate or a value past U+10FFFF one for the
  // whole sequence.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  std::wstring out;
  out.reserve(narrow.size());
  size_t i = 0;
  while (i < narrow.size()) {
    const auto b = static_cast<unsigned char>(narrow[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      out += static_cast<wchar_t>(kReplacement);
      ++i;
      continue;
    }
    size_t taken = 1;
    while (taken <= static_cast<size_t>(extra) && i + taken < narrow.size() &&
           (static_cast<unsigned char>(narrow[i + taken]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(narrow[i + taken]) & 0x3F);
      ++taken;
    }
    i += taken;
    const bool whole = taken == static_cast<size_t>(extra) + 1;
    const bool valid = cp >= kSmallest[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    out += static_cast<wchar_t>(whole && valid ? cp : kReplacement);
  }
  return out;
}

void CopyWide(wchar_t* dest, std::size_t capacity, std::wstring_view src) {
  if (!dest || capacity == 0) return;
  const std::size_t n = std::min(capacity - 1, src.size());
  std::copy_n(src.data(), n, dest);
  dest[n] = L'\0';
}

void CopyNarrow(char* dest, std::size_t capacity, std::string_view src) {
  if (!dest || capacity == 0) return;
  const std::size_t n = std::min(capacity - 1, src.size());
  std::copy_n(src.data(), n, dest);
  dest[n] = '\0';
}

}  // namespace orvo::platform
