// KEY=value lookups, the tokenizer and the time texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "player/core/parsers/text_helpers.h"
#include "player/core/parsers/time_text.h"

namespace {

// A key with its '=', the narrow text to search, and the wide value expected.
struct KeyValueCase {
  const char* key;
  const char* text;
  const wchar_t* value;
};

// The key is matched as a substring anywhere, so "ID=" finds the value in "CAMID=7". The value
// ends at '&' or '\n', so a '\r' stays, and UTF-8 bytes come back as wide characters.
TEST(TextHelpers, GetKeyValueReadsUpToAmpersandOrLineFeed) {
  const KeyValueCase cases[] = {
      {"FRAMESIZE=", "RESULT=ok&FRAMESIZE=512&CAMID=7", L"512"},
      {"FRAMESIZE=", "RESULT=ok&CAMID=7", L""},
      {"RESULT=", "RESULT=ok\r\nRESULT_CODE=200\n", L"ok\r"},  // the carriage return stays
      {"CAMID=", "CAMID=\nX=1", L""},
      {"ID=", "CAMID=7&ID=9", L"7"},  // the first occurrence, anywhere in the text
      {"result=", "RESULT=ok", L""},  // case-sensitive
      {"NAME=", "NAME=\xc3\xa4\xc3\xb6", L"\u00e4\u00f6"},
  };
  for (const KeyValueCase& c : cases) EXPECT_EQ(GetKeyValue(c.key, c.text), CString(c.value)) << c.key << c.text;
}

// A 300-character value is cut to 127 characters by both the narrow and the wide lookup.
TEST(TextHelpers, ValuesAreCutAtTheLookupLimit) {
  const std::string text = "KEY=" + std::string(300, 'v') + "&NEXT=1";
  EXPECT_EQ(GetKeyValue("KEY=", text.c_str()).GetLength(), 127);
  const std::wstring wide = L"KEY=" + std::wstring(300, L'v');
  EXPECT_EQ(GetReplyValue(L"KEY=", wide.c_str()).GetLength(), 127);
  EXPECT_EQ(GetReplyValue(L"aux1=", L"aux0=Door&aux1=Light\n"), CString(L"Light"));
  EXPECT_EQ(GetReplyValue(L"aux2=", L"aux0=Door"), CString(L""));
}

// An optional minus and the leading digits give the number; no digits give 0, and an overflowing
// value is held at 2147483647.
TEST(TextHelpers, IntegersComeFromTheLeadingDigits) {
  EXPECT_EQ(GetKeyValueInt("SIZE=", "SIZE=1024&X=1"), 1024);
  EXPECT_EQ(GetKeyValueInt("SIZE=", "SIZE=12ab"), 12);
  EXPECT_EQ(GetKeyValueInt("SIZE=", "SIZE=abc"), 0);
  EXPECT_EQ(GetKeyValueInt("SIZE=", "SIZE=&"), 0);
  EXPECT_EQ(GetKeyValueInt("SIZE=", "SIZE=-5"), -5);
  EXPECT_EQ(GetKeyValueInt("SIZE=", "SIZE=99999999999999"), 2147483647);
}

// Each character of ",^" separates tokens, and two delimiters side by side yield an empty token.
TEST(TextHelpers, NextTokenKeepsEmptyTokens) {
  TokenCursor cursor{"a,b,,c^d", 0};
  std::vector<std::string> tokens;
  std::string token;
  while (NextToken(cursor, ",^", token)) tokens.push_back(token);
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "", "c", "d"}));
}

// IsZeroText gives 1 only for exactly "0"; spaces, "00" and an empty text give 0.
TEST(TextHelpers, OnlyAPlainZeroIsAZeroText) {
  const std::pair<const wchar_t*, int> cases[] = {{L"0", 1}, {L"", 0}, {L"00", 0}, {L" 0", 0}, {L"0 ", 0}, {L"1", 0}};
  for (const auto& [text, zero] : cases) EXPECT_EQ(IsZeroText(text), zero) << '"' << CStringA(text).GetString() << '"';
}

TEST(TimeText, FormatsUtcTimes) {
  EXPECT_EQ(FormatUtcTime(0), CString(L"1970-01-01 00:00:00"));
  EXPECT_EQ(FormatUtcTime(86399), CString(L"1970-01-01 23:59:59"));
  EXPECT_EQ(FormatUtcTime(1451729472), CString(L"2016-01-02 10:11:12"));
  EXPECT_EQ(FormatUtcTimeHundredths(0, 5), CString(L"1970-01-01 00:00:00.05"));
  // Only the low seven bits count: 227 & 127 = 99.
  EXPECT_EQ(FormatUtcTimeHundredths(0, 128 + 99), CString(L"1970-01-01 00:00:00.99"));  // low seven bits
}

TEST(TimeText, InsertsTimestampSeparators) {
  EXPECT_EQ(InsertTimestampSeparators(L"20160102101112"), CString(L"2016/01/02 10:11:12"));
  EXPECT_EQ(InsertTimestampSeparators(L"2016010210111234"), CString(L"2016/01/02 10:11:12.34"));
  // Groups are cut as 4, 2, 2, then 2:2:2 and a fraction; a short text stops after its last group.
  EXPECT_EQ(InsertTimestampSeparators(L"201601"), CString(L"2016/01"));
}

// tm_year counts from 1900 (116 gives 2016), and tm_mon counts from 0 (0 gives month 1).
TEST(TimeText, TmToSystemTimeShiftsYearAndMonth) {
  std::tm t{};
  t.tm_year = 116;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 10;
  t.tm_min = 11;
  t.tm_sec = 12;
  SYSTEMTIME st;
  TmToSystemTime(t, st);
  EXPECT_EQ(st.wYear, 2016);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wHour, 10);
  EXPECT_EQ(st.wMinute, 11);
  EXPECT_EQ(st.wSecond, 12);
}

}  // namespace
