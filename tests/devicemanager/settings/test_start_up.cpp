// Start-up of the device manager: where the settings live, the language,
// the saved sign-in and the localised texts.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "devicemanager/storage/env_settings.h"
#include "devicemanager/storage/saved_sign_in.h"
#include "platform/sys/paths.h"
#include "platform/sys/profile.h"
#include "tests/devicemanager/device_manager_fixture.h"

using orvo::test::DeviceManagerFixture;

namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::wstring W(const std::string& s) { return orvo::platform::NarrowToWide(s); }

// The paths' set-up of a start whose first byte written to a file ends the
// process (SIGXFSZ), without a core file.
void StartDyingAtTheFirstByteWritten() {
  const rlimit nothing{0, 0};
  setrlimit(RLIMIT_CORE, &nothing);
  setrlimit(RLIMIT_FSIZE, &nothing);
  COrvoDeviceManagerApp app;
  app.InitPaths();
  std::_Exit(0);
}

int FilesIn(const std::string& folder) {
  const std::filesystem::directory_iterator files(folder);
  return static_cast<int>(std::distance(begin(files), end(files)));
}

}  // namespace

TEST(DeviceManagerStartUp, MovesTheSettingsFileIntoTheDataFolderOnce) {
  DeviceManagerFixture f;
  COrvoDeviceManagerApp app;
  f.program.WriteFile("EnvInfo.ini", "[General]\nLanguage=kr\n");

  EXPECT_EQ(app.InitPaths(), 1);
  EXPECT_EQ(app.m_strSettingsPath, W(f.DataSettings()));
  EXPECT_FALSE(Exists(f.ProgramSettings()));
  EXPECT_EQ(DeviceManagerFixture::ReadAll(f.DataSettings()), "[General]\nLanguage=kr\n");
  EXPECT_EQ(FilesIn(f.DataFolder()), 1);  // no temporary left
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0], L"[Orvo Device Manager] copy success, " + W(f.ProgramSettings()) + L" -> " +
                            W(f.DataSettings()) + L"\n");
  struct stat st {};
  stat(f.DataFolder().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A file that reappears beside the program is not copied over the data
  // folder's file and stays where it is.
  f.lines.clear();
  f.program.WriteFile("EnvInfo.ini", "[General]\nLanguage=en\n");
  EXPECT_EQ(app.InitPaths(), 1);
  EXPECT_EQ(app.m_strSettingsPath, W(f.DataSettings()));
  EXPECT_TRUE(Exists(f.ProgramSettings()));
  EXPECT_EQ(DeviceManagerFixture::ReadAll(f.DataSettings()), "[General]\nLanguage=kr\n");
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0], L"[Orvo Device Manager] copy failed, " + W(f.ProgramSettings()) + L" -> " +
                            W(f.DataSettings()) + L", File exists\n");
}

// A start that dies while it copies the settings into the data folder
// (here at its first written byte, as at a power loss) leaves nothing the
// next start takes for the settings: that one copies the whole original
// and reads it. The start runs in a child of this process, which shares
// the test's folders.
TEST(DeviceManagerStartUp, ACopyCutShortIsNeverTakenForTheSettings) {
  DeviceManagerFixture f;
  f.program.WriteFile("EnvInfo.ini", "[General]\nLanguage=kr\n");
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(StartDyingAtTheFirstByteWritten(), testing::KilledBySignal(SIGXFSZ), "");
  ASSERT_TRUE(Exists(f.ProgramSettings()));

  COrvoDeviceManagerApp app;
  EXPECT_EQ(app.InitPaths(), 1);
  EXPECT_EQ(app.ReadLanguage(), 1);
  EXPECT_EQ(app.m_strLanguageCode, L"kr");
  EXPECT_EQ(DeviceManagerFixture::ReadAll(f.DataSettings()), "[General]\nLanguage=kr\n");
  EXPECT_FALSE(Exists(f.ProgramSettings()));
}

// A path of 256 characters or more was cut at 255: the settings file beside
// the program was looked for in an ancestor folder and never moved.
TEST(DeviceManagerStartUp, MovesTheSettingsFileFromAProgramFolderOfAnyLength) {
  DeviceManagerFixture f;
  const std::string deep = f.program.MakeDeepFolder(300);
  std::ofstream(deep + "/EnvInfo.ini") << "[General]\nLanguage=kr\n";
  orvo::platform::SetProgramPathForTesting(W(deep + "/OrvoDeviceManager").c_str());
  COrvoDeviceManagerApp app;

  EXPECT_EQ(app.InitPaths(), 1);
  EXPECT_EQ(app.m_strProgramFolder, W(deep + "/"));
  EXPECT_FALSE(Exists(deep + "/EnvInfo.ini"));
  EXPECT_EQ(DeviceManagerFixture::ReadAll(f.DataSettings()), "[General]\nLanguage=kr\n");
}

TEST(DeviceManagerStartUp, KeepsTheSettingsBesideTheProgramWithoutADataFolder) {
  DeviceManagerFixture f;
  f.program.WriteFile("data-home", "a file where the folder should be");
  COrvoDeviceManagerApp app;
  EXPECT_EQ(app.InitPaths(), 0);
  EXPECT_EQ(app.m_strSettingsPath, W(f.ProgramSettings()));
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].rfind(L"[Orvo Device Manager] " + W(f.DataFolder()) + L" create failed, ", 0), 0u);
}

TEST(DeviceManagerStartUp, ReadsAndWritesTheLanguage) {
  DeviceManagerFixture f;
  COrvoDeviceManagerApp app;
  app.InitPaths();
  EXPECT_EQ(app.ReadLanguage(), 0);
  EXPECT_EQ(app.m_strLanguageCode, L"jp");
  app.m_strLanguageCode = L"kr";
  app.WriteLanguage();
  COrvoDeviceManagerApp next;
  next.InitPaths();
  EXPECT_EQ(next.ReadLanguage(), 1);
  EXPECT_EQ(next.m_strLanguageCode, L"kr");
  EXPECT_TRUE(f.lines.empty());

  // A settings path in a folder that does not exist cannot be written.
  next.m_strSettingsPath = W(f.program.path() + "/missing/EnvInfo.ini");
  next.WriteLanguage();
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0], L"[Orvo Device Manager] WritePrivateProfileString failed, errno=3\n");
}

TEST(DeviceManagerStartUp, SavedSignInRoundTripsForEveryFlagCombination) {
  DeviceManagerFixture f;
  COrvoDeviceManagerApp app;
  app.InitPaths();
  app.ReloadSettings();
  for (int saveEmail = 0; saveEmail < 2; ++saveEmail) {
    for (int savePassword = 0; savePassword < 2; ++savePassword) {
      app.WriteUserInfo(saveEmail, savePassword, L"op@example.com", L"pass with blanks \uD55C");
      int e = -1, p = -1;
      CString email = L"?", password = L"?";
      ASSERT_EQ(app.ReadUserInfo(e, p, email, password), 1);
      EXPECT_EQ(e, saveEmail);
      EXPECT_EQ(p, savePassword);
      EXPECT_EQ(email, saveEmail ? L"op@example.com" : L"");
      EXPECT_EQ(password, savePassword ? L"pass with blanks \uD55C" : L"");
    }
  }
  // The stored value is one Base64 line, also for a long record.
  app.WriteUserInfo(1, 1, CString(L'e', 100), CString(L'p', 60));
  const std::string text = DeviceManagerFixture::ReadAll(f.DataSettings());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;  // "[General]" and "UserInfo=..."
  int e = 0, p = 0;
  CString email, password;
  ASSERT_EQ(app.ReadUserInfo(e, p, email, password), 1);
  EXPECT_EQ(password, CString(L'p', 60));
}

TEST(DeviceManagerStartUp, TreatsUnreadableRecordsAsNoSavedSignIn) {
  DeviceManagerFixture f;
  COrvoDeviceManagerApp app;
  app.InitPaths();
  for (const char* value : {"", "QUJD", "not base64 at all!!", "AAECAwQFBgcICQoLDA0O"}) {
    std::filesystem::create_directories(f.DataFolder());
    f.program.WriteFile("data-home/TELMIR/EnvInfo.ini", std::string("[General]\nUserInfo=") + value + "\n");
    int e = 7, p = 7;
    CString email = L"kept", password = L"kept";
    app.ReadUserInfo(e, p, email, password);
    EXPECT_TRUE(e == 7 && p == 7 && email == L"kept" && password == L"kept") << value;
  }
}

// A record too long for the reader's 254 bytes (a 70-character password
// beside a long address) is never stored cut and never read cut: the
// earlier record goes too, and the next start has no saved sign-in. A too
// long value found in the file is refused whole.
TEST(DeviceManagerStartUp, ASignInTooLongToReadBackIsNotKept) {
  DeviceManagerFixture f;
  COrvoDeviceManagerApp app;
  app.InitPaths();
  app.ReloadSettings();
  const CString email(L'e', 110);
  const CString password(L'p', 70);
  app.WriteUserInfo(1, 1, L"op@example.com", L"short");
  app.WriteUserInfo(1, 1, email, password);
  int e = 7, p = 7;
  CString readEmail = L"kept", readPassword = L"kept";
  EXPECT_EQ(app.ReadUserInfo(e, p, readEmail, readPassword), 0);
  EXPECT_TRUE(e == 7 && p == 7 && readEmail == L"kept" && readPassword == L"kept")
      << orvo::platform::WideToNarrow(readPassword.str());
  EXPECT_EQ(DeviceManagerFixture::ReadAll(f.DataSettings()).find("UserInfo"), std::string::npos);

  const orvo::devmgr::EnvSettings keys;
  const CString value =
      orvo::devmgr::EncodeSavedSignIn({1, 1, email, password}, keys.signInKey1, keys.signInKey2);
  ASSERT_GT(value.GetLength(), 254);
  f.program.WriteFile("data-home/TELMIR/EnvInfo.ini",
                      "[General]\nUserInfo=" + orvo::platform::WideToNarrow(value.str()) + "\n");
  EXPECT_EQ(app.ReadUserInfo(e, p, readEmail, readPassword), 0);
  EXPECT_EQ(readPassword, L"kept");
}

// The key texts of the settings file encipher the record: it reads back
// with them and not with the built-in ones.
TEST(DeviceManagerStartUp, SavedSignInUsesTheKeysOfTheSettingsFile) {
  DeviceManagerFixture f;
  COrvoDeviceManagerApp app;
  app.InitPaths();
  f.program.WriteFile("data-home/TELMIR/EnvInfo.ini", "[General]\nSignInKey1=first-own-key\nSignInKey2=second-own-key\n");
  app.ReloadSettings();
  app.WriteUserInfo(1, 1, L"op@example.com", L"secret");
  wchar_t stored[1024] = {};
  GetPrivateProfileStringW(L"General", L"UserInfo", nullptr, stored, 1024, app.m_strSettingsPath);

  orvo::devmgr::SavedSignIn record;
  const orvo::devmgr::EnvSettings builtIn;
  EXPECT_FALSE(orvo::devmgr::DecodeSavedSignIn(stored, record, builtIn.signInKey1, builtIn.signInKey2) &&
               record.password == L"secret");
  ASSERT_TRUE(orvo::devmgr::DecodeSavedSignIn(stored, record, L"first-own-key", L"second-own-key"));
  EXPECT_EQ(record.password, L"secret");
  EXPECT_EQ(record.email, L"op@example.com");
}

TEST(DeviceManagerStartUp, LoadsTheChosenModuleWithoutFallback) {
  DeviceManagerFixture f;
  f.program.AddModule("Korean.so", ORVO_BIN_DIR);
  COrvoDeviceManagerApp app;
  app.InitPaths();

  app.m_strLanguageCode = L"kr";
  app.LoadLanguageModule();
  EXPECT_EQ(app.m_texts.cameraName, L"카메라 이름");
  EXPECT_EQ(app.m_texts.cameraListChanged.Left(6), L"카메라 목록");

  // "jp" has no module here: the program's own English texts, and 10318,
  // which the program does not carry, stays Korean.
  app.m_strLanguageCode = L"jp";
  app.LoadLanguageModule();
  EXPECT_EQ(app.m_texts.cameraName, L"Camera Name");
  EXPECT_EQ(app.m_texts.cameraListChanged.Left(6), L"카메라 목록");

  // "KR" in capitals is not "kr": English.dll, absent here.
  COrvoDeviceManagerApp other;
  other.InitPaths();
  other.m_strLanguageCode = L"KR";
  other.LoadLanguageModule();
  EXPECT_EQ(other.m_texts.viewAll, L"View all cameras");
  EXPECT_EQ(other.m_texts.cameraListChanged, L"");
}

TEST(DeviceManagerStartUp, ServiceHostMayNameAPort) {
  struct Case {
    const wchar_t* value;
    const wchar_t* host;
    int port;
  };
  const Case cases[] = {
      {L"accounts.example", L"accounts.example", 5443},
      {L"127.0.0.1:40001", L"127.0.0.1", 40001},
      {L"host:65535", L"host", 65535},
      // Not a port: the whole text stays the host, which then fails to resolve.
      {L"host:0", L"host:0", 5443},
      {L"host:65536", L"host:65536", 5443},
      {L"host:80a", L"host:80a", 5443},
      {L"host:", L"host:", 5443},
  };
  for (const Case& c : cases) {
    CString host;
    int port = 0;
    orvo::devmgr::SplitServiceHost(c.value, host, port, 5443);
    EXPECT_EQ(host, c.host) << orvo::platform::WideToNarrow(c.value);
    EXPECT_EQ(port, c.port) << orvo::platform::WideToNarrow(c.value);
  }
}
