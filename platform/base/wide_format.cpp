// Wide formatting with the Windows meaning of the conversions. The format is
// walked here, argument by argument: narrow texts are converted with this
// platform's system code page (UTF-8) rather than the C library's locale, so
// a narrow text can never make the whole result fail, and the numbers are
// formatted one conversion at a time by the C library.
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/textconv.h"

namespace {

// The size selects which type va_arg reads, so it must match what the caller passed, or every
// later argument is read misaligned.
enum class Size { Default, Char, Short, Long, LongLong, SizeT, IntMax, PtrDiff, LongDouble };

// A width or precision of -1 means it was not given.
struct Conversion {
  std::wstring flags;
  int width = -1;
  int precision = -1;
  Size size = Size::Default;
  wchar_t type = 0;
};

// Reads "[flags][width][.precision][size]type" after a '%'; `*` values come
// from the arguments. Returns the position after the type, or null when the
// format ends first.
const wchar_t* ReadConversion(const wchar_t* p, std::va_list& args, Conversion& c) {
  while (*p && std::wcschr(L"-+ #0", *p)) c.flags += *p++;
  // A negative `*` width means left-justify with its absolute value: -8 gives the flag "-" and
  // width 8.
  if (*p == L'*') {
    c.width = va_arg(args, int);
    if (c.width < 0) {
      c.flags += L'-';
      c.width = -c.width;
    }
    ++p;
  } else {
    // Width starts at -1, so the first digit replaces it: "12" gives 1, then 12.
    for (; *p >= L'0' && *p <= L'9'; ++p) c.width = (c.width < 0 ? 0 : c.width * 10) + (*p - L'0');
  }
  if (*p == L'.') {
    ++p;
    // A '.' with no digits means precision 0, so "%.s" prints no text.
    c.precision = 0;
    if (*p == L'*') {
      c.precision = va_arg(args, int);
      // A negative `*` precision counts as not given.
      if (c.precision < 0) c.precision = -1;
      ++p;
    } else {
      for (; *p >= L'0' && *p <= L'9'; ++p) c.precision = c.precision * 10 + (*p - L'0');
    }
  }
  // Two- and three-letter modifiers are tested before the one-letter switch, so "hh" is not read
  // as "h" and "ll" is not read as "l". "I32" is consumed but keeps the default int size, while a
  // lone "I" means size_t.
  if (p[0] == L'h' && p[1] == L'h') {
    c.size = Size::Char;
    p += 2;
  } else if (p[0] == L'l' && p[1] == L'l') {
    c.size = Size::LongLong;
    p += 2;
  } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
    c.size = Size::LongLong;
    p += 3;
  } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
    p += 3;
  } else {
    switch (*p) {
      case L'h':
        c.size = Size::Short;
        ++p;
        break;
      case L'l':
        c.size = Size::Long;
        ++p;
        break;
      case L'I':
      case L'z':
        c.size = Size::SizeT;
        ++p;
        break;
      case L'j':
        c.size = Size::IntMax;
        ++p;
        break;
      case L't':
        c.size = Size::PtrDiff;
        ++p;
        break;
      case L'L':
        c.size = Size::LongDouble;
        ++p;
        break;
      default:
        break;
    }
  }
  // A format that ends after the modifier returns null, and FormatWide then stops output there.
  if (!*p) return nullptr;
  c.type = *p;
  return p + 1;
}

// A text cut to the precision and padded to the width.
void AppendText(std::wstring& out, std::wstring_view text, const Conversion& c) {
  // "%.3s" on "abcdef" gives "abc", and "%5s" on "ab" gives three spaces then "ab". Only '-' among
  // the flags affects text.
  if (c.precision >= 0 && text.size() > static_cast<std::size_t>(c.precision)) text = text.substr(0, c.precision);
  const std::size_t pad = c.width > 0 && static_cast<std::size_t>(c.width) > text.size() ? c.width - text.size() : 0;
  const bool left = c.flags.find(L'-') != std::wstring::npos;
  if (!left) out.append(pad, L' ');
  out += text;
  if (left) out.append(pad, L' ');
}

// One numeric conversion by the C library, with the C size letters.
template <class T>
void AppendNumber(std::wstring& out, const Conversion& c, const wchar_t* size, T value) {
  // The spec is rebuilt with `*` values already resolved, so the C library reads only the value:
  // flags "-", width 8, precision 2, size "l" and type 'd' give "%-8.2ld".
  std::wstring spec = L"%" + c.flags;
  if (c.width >= 0) spec += std::to_wstring(c.width);
  if (c.precision >= 0) spec += L"." + std::to_wstring(c.precision);
  spec += size;
  spec += c.type;
  // If the output does not fit, swprintf returns a negative count and nothing is appended.
  std::vector<wchar_t> buffer(static_cast<std::size_t>(std::max(c.width, 0)) +
                              static_cast<std::size_t>(std::max(c.precision, 0)) + 512);
  const int n = std::swprintf(buffer.data(), buffer.size(), spec.c_str(), value);
  if (n > 0) out.append(buffer.data(), static_cast<std::size_t>(n));
}

// Char and short arguments arrive as int through default promotion, so they are read as int and
// narrowed before printing with hh or h.
void AppendSigned(std::wstring& out, const Conversion& c, std::va_list& args) {
  switch (c.size) {
    case Size::Char:
      AppendNumber(out, c, L"hh", static_cast<signed char>(va_arg(args, int)));
      break;
    case Size::Short:
      AppendNumber(out, c, L"h", static_cast<short>(va_arg(args, int)));
      break;
    case Size::Long:
      AppendNumber(out, c, L"l", va_arg(args, long));
      break;
    case Size::LongLong:
      AppendNumber(out, c, L"ll", va_arg(args, long long));
      break;
    case Size::SizeT:
      AppendNumber(out, c, L"z", va_arg(args, std::ptrdiff_t));
      break;
    case Size::IntMax:
      AppendNumber(out, c, L"j", va_arg(args, std::intmax_t));
      break;
    case Size::PtrDiff:
      AppendNumber(out, c, L"t", va_arg(args, std::ptrdiff_t));
      break;
    default:
      AppendNumber(out, c, L"", va_arg(args, int));
      break;
  }
}

// Unsigned char and short likewise arrive promoted and are read as unsigned.
void AppendUnsigned(std::wstring& out, const Conversion& c, std::va_list& args) {
  switch (c.size) {
    case Size::Char:
      AppendNumber(out, c, L"hh", static_cast<unsigned char>(va_arg(args, unsigned)));
      break;
    case Size::Short:
      AppendNumber(out, c, L"h", static_cast<unsigned short>(va_arg(args, unsigned)));
      break;
    case Size::Long:
      AppendNumber(out, c, L"l", va_arg(args, unsigned long));
      break;
    case Size::LongLong:
      AppendNumber(out, c, L"ll", va_arg(args, unsigned long long));
      break;
    case Size::SizeT:
      AppendNumber(out, c, L"z", va_arg(args, std::size_t));
      break;
    case Size::IntMax:
      AppendNumber(out, c, L"j", va_arg(args, std::uintmax_t));
      break;
    case Size::PtrDiff:
      AppendNumber(out, c, L"t", va_arg(args, std::ptrdiff_t));
      break;
    default:
      AppendNumber(out, c, L"", va_arg(args, unsigned));
      break;
  }
}

}  // namespace

// Each helper advances the copy `rest` by reference, so arguments are used up in the order the
// format names them, `*` values included.
std::wstring FormatWide(const wchar_t* format, std::va_list args) {
  // A null format gives an empty string.
  if (!format) return {};
  std::va_list rest;
  va_copy(rest, args);
  std::wstring out;
  for (const wchar_t* p = format; *p;) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    if (p[1] == L'%') {
      out += L'%';
      p += 2;
      continue;
    }
    Conversion c;
    const wchar_t* next = ReadConversion(p + 1, rest, c);
    if (!next) break;  // a format cut inside a conversion
    // In a wide format "%s"/"%c" are wide and "%S"/"%C" narrow; "h" makes
    // either narrow and "l" wide.
    const bool upper = c.type == L'S' || c.type == L'C';
    // "%S" and "%hs" are narrow, while "%s" and "%lS" are wide.
    const bool narrow = c.size == Size::Short || (upper && c.size != Size::Long);
    switch (c.type) {
      case L's':
      case L'S':
        if (narrow) {
          const char* text = va_arg(rest, const char*);
          // A null pointer prints "(null)". Narrow text goes through NarrowToWide.
          AppendText(out, text ? orvo::platform::NarrowToWide(text) : std::wstring(L"(null)"), c);
        } else {
          const wchar_t* text = va_arg(rest, const wchar_t*);
          AppendText(out, text ? std::wstring_view(text) : std::wstring_view(L"(null)"), c);
        }
        break;
      case L'c':
      case L'C': {
        // Precision is dropped for characters, so "%.0c" still prints the character.
        c.precision = -1;
        if (narrow) {
          // A char argument arrives promoted to int.
          const char ch = static_cast<char>(va_arg(rest, int));
          AppendText(out, orvo::platform::NarrowToWide(std::string_view(&ch, 1)), c);
        } else {
          // A wide character arrives as wint_t.
          const wchar_t ch = static_cast<wchar_t>(va_arg(rest, std::wint_t));
          AppendText(out, std::wstring_view(&ch, 1), c);
        }
        break;
      }
      case L'd':
      case L'i':
        AppendSigned(out, c, rest);
        break;
      case L'u':
      case L'o':
      case L'x':
      case L'X':
        AppendUnsigned(out, c, rest);
        break;
      case L'e':
      case L'E':
      case L'f':
      case L'F':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        // A float argument arrives as double; only L reads a long double.
        if (c.size == Size::LongDouble)
          AppendNumber(out, c, L"L", va_arg(rest, long double));
        else
          AppendNumber(out, c, L"", va_arg(rest, double));
        break;
      case L'p':
        AppendNumber(out, c, L"", va_arg(rest, void*));
        break;
      // %n still consumes its pointer so that later arguments stay aligned.
      case L'n':
        (void)va_arg(rest, void*);
        break;  // writes nothing back
      default:
        // The whole text from '%' through the type is copied, so "%5k" stays "%5k"; any `*`
        // arguments it named were already consumed.
        out.append(p, next);
        break;  // not a conversion: kept as written
    }
    p = next;
  }
  va_end(rest);
  return out;
}
