// Start-up without a command line, the settings file's language code, and
// the choice of the language module with its English fallback.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/language_string_ids.h"
#include "platform/base/resources.h"
#include "platform/base/textconv.h"
#include "platform/sys/paths.h"
#include "platform/ui/window/window_registry.h"
#include "player/app/kpx_cctv_app.h"
#include "player/core/player_messages.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/program_folder.h"

using orvo::test::MessageBoxRecorder;
using orvo::test::ProgramFolder;

namespace {

CString LoadLocalised(UINT id) {
  LanguageModuleScope language;
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

TEST(PlayerStartup, WithoutCommandLineShowsTheNoticeAndCreatesNoWindow) {
  struct Case {
    const char* settings;  // null: no settings file
    bool korean;           // the Korean module is in the program folder
    const wchar_t* notice;
  };
  const Case cases[] = {
      {"[General]\nLanguage=kr\n", true, L"플레이어가 정상적으로 실행되지 않았습니다."},
      {"[general]\n  language = kr \n", true, L"플레이어가 정상적으로 실행되지 않았습니다."},
      {nullptr, true, L""},  // "jp": no Japanese or English module here
      {"[General]\nLanguage=kr\n", false, L""},
  };
  for (const auto& c : cases) {
    ProgramFolder folder;
    if (c.korean) folder.AddModule("Korean.so", ORVO_BIN_DIR);
    if (c.settings) folder.WriteFile("EnvInfo.ini", c.settings);
    folder.BecomeProgramFolder();
    CKPX_CCTVApp app;
    app.SetCommandLine(L"");
    MessageBoxRecorder boxes;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].caption, L"Orvo Player");
    EXPECT_EQ(boxes.calls()[0].text, c.notice);
    EXPECT_EQ(boxes.calls()[0].owner, nullptr);
    EXPECT_EQ(boxes.calls()[0].type, MB_OK);
    EXPECT_EQ(FindWindowW(L"KPX_CCTV", nullptr), nullptr);
    // The batch restored the player's own strings.
    CString title;
    title.LoadString(203);
    EXPECT_EQ(title, L"Orvo Player");
  }
}

TEST(PlayerStartup, LanguageFileChoiceAndFallback) {
  ProgramFolder folder;
  folder.AddModule("Korean.so", ORVO_BIN_DIR);
  folder.BecomeProgramFolder();
  CKPX_CCTVApp app;
  app.InitPaths();
  EXPECT_EQ(app.m_strSettingsPath, CString(folder.path().c_str()) + L"/EnvInfo.ini");
  EXPECT_EQ(app.m_strProgramFolder, CString(folder.path().c_str()) + L"/");

  app.m_strLanguageCode = L"kr";
  const HMODULE korean = app.LoadLanguageModule();
  ASSERT_NE(korean, nullptr);
  EXPECT_EQ(app.LoadLanguageModule(), korean);  // loaded once, same handle
  EXPECT_EQ(LoadLocalised(IDS_LANG_SHOW_FRAME_RATE), L"프레임속도 표시");

  // "KR" is not "kr": English, which is missing here, so no module at all.
  app.m_strLanguageCode = L"KR";
  EXPECT_EQ(app.LoadLanguageModule(), nullptr);
  EXPECT_EQ(LoadLocalised(IDS_LANG_SHOW_FRAME_RATE), L"");

  // With "English.dll" present, every other code falls back to it.
  ProgramFolder withEnglish;
  withEnglish.AddModule("Korean.so", ORVO_BIN_DIR);
  std::rename((withEnglish.path() + "/Korean.so").c_str(), (withEnglish.path() + "/English.so").c_str());
  withEnglish.BecomeProgramFolder();
  app.InitPaths();
  app.m_strLanguageCode = L"jp";
  EXPECT_NE(app.LoadLanguageModule(), nullptr);
  EXPECT_EQ(LoadLocalised(IDS_LANG_CONNECTED), L"연결되었습니다");
}

// A path of 256 characters or more was cut at 255, and the player read its
// settings and loaded its module from an ancestor folder.
TEST(PlayerStartup, AProgramFolderOfAnyLengthHoldsTheSettingsAndTheModules) {
  ProgramFolder folder;
  const std::string deep = folder.MakeDeepFolder(300);
  std::filesystem::copy_file(std::filesystem::path(ORVO_BIN_DIR) / "Korean.so", deep + "/Korean.so");
  std::ofstream(deep + "/EnvInfo.ini") << "[General]\nLanguage=kr\n";
  orvo::platform::SetProgramPathForTesting(orvo::platform::NarrowToWide(deep + "/OrvoPlayer").c_str());
  CKPX_CCTVApp app;
  app.InitPaths();
  EXPECT_EQ(app.m_strProgramFolder, CString(deep.c_str()) + L"/");
  EXPECT_EQ(app.ReadLanguage(), 1);
  EXPECT_EQ(app.m_strLanguageCode, L"kr");
  EXPECT_NE(app.LoadLanguageModule(), nullptr);
}

TEST(PlayerStartup, CommandLineLanguageReplacesTheSettingsAndTheDialogRuns) {
  ProgramFolder folder;
  folder.AddModule("Korean.so", ORVO_BIN_DIR);
  folder.WriteFile("EnvInfo.ini", "[General]\nLanguage=en\n");
  folder.BecomeProgramFolder();
  CKPX_CCTVApp app;
  app.SetCommandLine(CString(R"({"Language":"kr","Cameras":[{"Name":"Gate","PlaybackSupport":"true"}]})"));
  CString notice;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(app.m_strLanguageCode, L"kr");
    notice = LoadLocalised(IDS_LANG_CONNECTING);
    const HWND main = FindWindowW(L"KPX_CCTV", nullptr);
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE_PLAYER, 0, 0);
  });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(notice, L"연결 중...");
  EXPECT_EQ(FindWindowW(L"KPX_CCTV", nullptr), nullptr);
}
