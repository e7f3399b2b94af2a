// UTF-8 (this platform's system code page) to wide text and back, with
// malformed input, and the bounded copies into fixed arrays.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/textconv.h"

using orvo::platform::CopyNarrow;
using orvo::platform::CopyWide;
using orvo::platform::NarrowToWide;
using orvo::platform::WideToNarrow;

TEST(TextConversion, ValidTextRoundTrips) {
  const struct {
    const char* utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"plain ASCII ~", L"plain ASCII ~"},
      {"caf\xC3\xA9", L"caf\u00E9"},                       // 2 bytes
      {"\xEA\xB0\x80\xED\x9E\xA3", L"\uAC00\uD7A3"},       // 3 bytes
      {"\xF0\x9F\x98\x80!", std::wstring{0x1F600, L'!'}},  // 4 bytes
      {"\xF4\x8F\xBF\xBF", std::wstring{0x10FFFF}},        // the last code point
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NarrowToWide(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(WideToNarrow(c.wide), c.utf8) << c.utf8;
  }
  EXPECT_EQ(NarrowToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(TextConversion, MalformedUtf8BecomesReplacementCharacters) {
  const std::wstring R(1, L'\uFFFD');
  const struct {
    const char* what;
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"stray continuation", "a\x80z", L"a" + R + L"z"},
      {"invalid lead", "a\xFFz", L"a" + R + L"z"},
      {"lead without its continuation", "a\xC3z", L"a" + R + L"z"},
      {"4-byte lead with two of three", "a\xF0\x9F\x98z", L"a" + R + L"z"},
      {"two cut sequences", "\xC3\xE2\x82", R + R},
      {"cut at the end", "ab\xE2\x82", L"ab" + R},
      {"lone lead at the end", "ab\xF0", L"ab" + R},
      {"overlong slash", "a\xC0\xAFz", L"a" + R + L"z"},
      {"overlong 3-byte", "a\xE0\x80\xAFz", L"a" + R + L"z"},
      {"encoded surrogate", "a\xED\xA0\x80z", L"a" + R + L"z"},
      {"beyond the last code point", "a\xF4\x90\x80\x80z", L"a" + R + L"z"},
  };
  for (const auto& c : cases) EXPECT_EQ(NarrowToWide(c.utf8), c.wide) << c.what;
}

TEST(TextConversion, WideValuesWithoutUtf8FormBecomeReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";
  EXPECT_EQ(WideToNarrow(std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}), "a" + R + "b");
  EXPECT_EQ(WideToNarrow(std::wstring{static_cast<wchar_t>(0x110000)}), R);
  EXPECT_EQ(WideToNarrow(std::wstring{static_cast<wchar_t>(-1)}), R);
}

TEST(TextConversion, BoundedCopiesTruncateAndAlwaysTerminate) {
  const struct {
    std::size_t capacity;
    const char* source;
    const char* expected;
  } cases[] = {
      {8, "short", "short"},
      {6, "exact", "exact"},
      {5, "exact", "exac"},
      {1, "any", ""},
  };
  for (const auto& c : cases) {
    char narrow[8];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    CopyNarrow(narrow, c.capacity, c.source);
    EXPECT_STREQ(narrow, c.expected) << c.capacity;
    if (c.capacity < 8) {
      EXPECT_EQ(narrow[c.capacity], '#') << "nothing written past the capacity";
    }

    wchar_t wide[8];
    std::fill(std::begin(wide), std::end(wide), L'#');
    CopyWide(wide, c.capacity, NarrowToWide(c.source));
    EXPECT_EQ(WideToNarrow(wide), c.expected) << c.capacity;
    if (c.capacity < 8) {
      EXPECT_EQ(wide[c.capacity], L'#') << "nothing written past the capacity";
    }
  }
  CopyNarrow(nullptr, 4, "x");  // no destination: nothing happens
  char untouched[2] = {'#', '#'};
  CopyNarrow(untouched, 0, "x");
  EXPECT_EQ(untouched[0], '#');
}
