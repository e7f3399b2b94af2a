// Wide format strings follow the Windows convention ("%s"/"%c" wide,
// "%S"/"%C" narrow); the rewriting for the C library must leave everything
// else as written.
#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/base/cstring.h"

namespace {

struct FormatCase {
  const char* what;
  std::function<CString()> format;
  const wchar_t* expected;
};

CString Formatted(const std::function<void(CString&)>& call) {
  CString text;
  call(text);
  return text;
}

}  // namespace

TEST(CStringFormat, RewritesTheWindowsConversions) {
  const FormatCase cases[] = {
      {"%s is wide", [] { return Formatted([](CString& t) { t.Format(L"[%s]", L"wide \uAC00"); }); }, L"[wide \uAC00]"},
      {"%S is narrow", [] { return Formatted([](CString& t) { t.Format(L"[%S]", "narrow"); }); }, L"[narrow]"},
      {"%ls stays wide", [] { return Formatted([](CString& t) { t.Format(L"[%ls]", L"w"); }); }, L"[w]"},
      {"%hs is narrow", [] { return Formatted([](CString& t) { t.Format(L"[%hs]", "n"); }); }, L"[n]"},
      {"%c is wide", [] { return Formatted([](CString& t) { t.Format(L"[%c]", L'\uAC00'); }); }, L"[\uAC00]"},
      {"%C is narrow", [] { return Formatted([](CString& t) { t.Format(L"[%C]", 'x'); }); }, L"[x]"},
      {"width and flags pass", [] { return Formatted([](CString& t) { t.Format(L"[%-4s|%5S]", L"ab", "cd"); }); },
       L"[ab  |   cd]"},
      {"precision passes", [] { return Formatted([](CString& t) { t.Format(L"[%.2s]", L"abcd"); }); }, L"[ab]"},
      {"%% is literal", [] { return Formatted([](CString& t) { t.Format(L"%%s %d%%", 5); }); }, L"%s 5%"},
      {"I64 size", [] { return Formatted([](CString& t) { t.Format(L"%I64d", -(1LL << 40)); }); }, L"-1099511627776"},
      {"I32 size", [] { return Formatted([](CString& t) { t.Format(L"%I32u", 7u); }); }, L"7"},
      {"numbers untouched", [] { return Formatted([](CString& t) { t.Format(L"%02d:%x:%.1f", 3, 255, 1.25); }); },
       L"03:ff:1.2"},
      {"%S invalid UTF-8", [] { return Formatted([](CString& t) { t.Format(L"[%S]", "a\xC3(b"); }); }, L"[a\uFFFD(b]"},
      {"%S width, precision",
       [] { return Formatted([](CString& t) { t.Format(L"[%-4.2S|%3S]", "abc", "\xC3\xA9"); }); }, L"[ab  |  \u00E9]"},
      {"%lS is wide", [] { return Formatted([](CString& t) { t.Format(L"[%lS]", L"w"); }); }, L"[w]"},
      {"null texts", [] { return Formatted([](CString& t) { t.Format(L"%s %S", nullptr, nullptr); }); },
       L"(null) (null)"},
      {"* width and precision",
       [] { return Formatted([](CString& t) { t.Format(L"[%*d|%-*d|%.*s]", 4, 7, 3, 8, 2, L"xyz"); }); },
       L"[   7|8  |xy]"},
      {"sizes",
       [] {
         return Formatted(
             [](CString& t) { t.Format(L"%hhd %hu %ld %zu %lld %x", 300, 70000, -5L, std::size_t{9}, -7LL, 0xABu); });
       },
       L"44 4464 -5 9 -7 ab"},
      {"unknown conversion kept", [] { return Formatted([](CString& t) { t.Format(L"%y%d", 1); }); }, L"%y1"},
      {"%S non-ASCII", [] { return Formatted([](CString& t) { t.Format(L"[%S]", "caf\xC3\xA9"); }); }, L"[caf\u00E9]"},
      {"append",
       [] {
         return Formatted([](CString& t) {
           t = L"x";
           t.AppendFormat(L"%s%S", L"y", "z");
         });
       },
       L"xyz"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.format().GetString(), c.expected) << c.what;
}

TEST(CStringFormat, NarrowTextsAreUtf8WhateverTheLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  CString text;
  text.Format(L"%S|%.1f", "\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC", 2.5);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(text, L"\uCE74\uBA54\uB77C|2.5");
}

TEST(CStringFormat, LongResultsAreWhole) {
  const CString big(std::wstring(5000, L'q').c_str());
  CString text;
  text.Format(L"<%s>", big.GetString());
  EXPECT_EQ(text.GetLength(), 5002);
}
