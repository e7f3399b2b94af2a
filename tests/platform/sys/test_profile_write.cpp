// Writing settings files: the profile functions' rules, and a file that is
// replaced whole or not at all.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/textconv.h"
#include "platform/sys/profile.h"
#include "tests/support/program_folder.h"

namespace {

// Read in binary so CRLF and LF line ends compare byte for byte.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts entries whose names do not start with a dot, which skips "." and "..".
int FilesIn(const std::string& folder) {
  int n = 0;
  DIR* d = opendir(folder.c_str());
  while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
  closedir(d);
  return n;
}

}  // namespace

TEST(ProfileWrite, ChangesKeysAndSectionsInPlace) {
  orvo::test::ProgramFolder folder;
  folder.WriteFile("EnvInfo.ini", "; kept\r\n[General]\r\nLanguage=jp\r\n\r\n[Camera1]\r\nPort=80\r\n");
  const std::string path = folder.path() + "/EnvInfo.ini";
  const std::wstring file = orvo::platform::NarrowToWide(path);

  // Section and key match without regard to case, and the line keeps the file's spelling
  // "Language".
  EXPECT_TRUE(WritePrivateProfileStringW(L"general", L"LANGUAGE", L"kr", file.c_str()));
  // The expected text shows the newline inside the value stored as a space.
  EXPECT_TRUE(WritePrivateProfileStringW(L"General", L"UserInfo", L"line1\nline2", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"Camera2", L"Port", L"554", file.c_str()));
  // Deleting a key that is absent still reports success.
  EXPECT_TRUE(WritePrivateProfileStringW(L"Camera2", L"Gone", nullptr, file.c_str()));
  // An empty section body removes Camera1's keys but keeps its header.
  EXPECT_TRUE(WritePrivateProfileSectionW(L"Camera1", L"", file.c_str()));
  // Camera3 is written and then deleted whole by the null key, so it leaves no trace in the
  // expected text.
  EXPECT_TRUE(WritePrivateProfileSectionW(L"Camera3", L"A=1\0B=2\0", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"Camera3", nullptr, nullptr, file.c_str()));
  // Lines the write changes or adds end in LF, while untouched lines keep their CRLF.
  EXPECT_EQ(ReadAll(path),
            "; kept\r\n[General]\r\nLanguage=kr\nUserInfo=line1 line2\n\r\n[Camera1]\r\n[Camera2]\nPort=554\n");

  wchar_t value[64] = {};
  GetPrivateProfileStringW(L"General", L"Language", nullptr, value, 64, file.c_str());
  EXPECT_STREQ(value, L"kr");
  EXPECT_EQ(FilesIn(folder.path()), 1);  // no temporary file left behind
}

TEST(ProfileWrite, CreatesTheFileButNotItsFolder) {
  orvo::test::ProgramFolder folder;
  const std::wstring fresh = orvo::platform::NarrowToWide(folder.path() + "/new.ini");
  EXPECT_TRUE(WritePrivateProfileStringW(L"General", L"Language", L"en", fresh.c_str()));
  // A new file starts with its section header, and its lines end in LF.
  EXPECT_EQ(ReadAll(folder.path() + "/new.ini"), "[General]\nLanguage=en\n");

  const std::wstring nowhere = orvo::platform::NarrowToWide(folder.path() + "/missing/EnvInfo.ini");
  // The error is cleared first, so the next check shows that the failed write set one.
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringW(L"General", L"Language", L"en", nowhere.c_str()));
  EXPECT_NE(GetLastError(), 0u);
}
