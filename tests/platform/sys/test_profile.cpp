// Reading settings files with the profile functions' rules.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "platform/base/textconv.h"
#include "platform/sys/profile.h"
#include "tests/support/program_folder.h"

// The file begins with a UTF-8 byte order mark and a comment line, and mixes in a padded value, a
// quoted value, a section name with spaces inside its brackets, a CRLF line end, and a second
// General section spelled in capitals.
TEST(Profile, ReadsWithTheProfileRules) {
  orvo::test::ProgramFolder folder;
  folder.WriteFile("EnvInfo.ini",
                   "\xEF\xBB\xBF; settings\n[General]\nLanguage = kr \nQuoted=\"a b\"\n"
                   "[  other ]\nlanguage=en\r\n[GENERAL]\nUserInfo=xyz\n");
  const std::wstring file = orvo::platform::NarrowToWide(folder.path() + "/EnvInfo.ini");
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* fallback;
    DWORD size;
    const wchar_t* value;
  };
  const Case cases[] = {
      {L"General", L"Language", nullptr, 255, L"kr"},
      {L"general", L"LANGUAGE", nullptr, 255, L"kr"},
      {L"General", L"Quoted", nullptr, 255, L"a b"},
      {L"Other", L"Language", nullptr, 255, L"en"},
      {L"General", L"UserInfo", nullptr, 255, L"xyz"},  // a section may come twice
      {L"General", L"Missing", nullptr, 255, L""},
      {L"General", L"Missing", L"dflt  ", 255, L"dflt"},
      {L"General", L"Language", nullptr, 2, L"k"},      // cut to fit, terminated
  };
  for (const auto& c : cases) {
    // Only the first element is '?', so a call that wrote nothing would fail the string check
    // instead of matching by chance.
    wchar_t buffer[256] = {L'?'};
    const DWORD n = GetPrivateProfileStringW(c.section, c.key, c.fallback, buffer, c.size, file.c_str());
    EXPECT_STREQ(buffer, c.value) << c.key;
    // The count leaves out the terminator: with size 2 only "k" fits before it, so n is 1, and the
    // fallback "dflt  " loses its trailing spaces, giving 4.
    EXPECT_EQ(n, std::wcslen(c.value)) << c.key;
  }
  wchar_t buffer[16];
  // With a missing file and no fallback, the result is 0 and an empty, terminated buffer.
  EXPECT_EQ(GetPrivateProfileStringW(L"General", L"Language", nullptr, buffer, 16, L"/nonexistent/EnvInfo.ini"), 0u);
  EXPECT_STREQ(buffer, L"");
}
