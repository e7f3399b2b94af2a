// The playback page's export button with the program's export window,
// against the recorder fake directly and through the relay server: the
// page hands its search data to the export dialog, which writes the clip;
// a refusal ends the dialog's busy state; a clip file that cannot be made
// or written says so and leaves nothing behind; clips never replace a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "common/language_string_ids.h"
#include "peers/fake_recorder.h"
#include "platform/base/textconv.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/export_request.h"
#include "player/playback/make_avi_export.h"
#include "player/playback/parsers/utc_time.h"
#include "player/video/snapshot_folder.h"
#include "tests/player/playback/export_recording.h"
#include "tests/player/playback/file_size_limit.h"
#include "tests/player/playback/playback_page_rig.h"
#include "tests/player/playback/search_rig.h"
#include "tests/support/clip_probe.h"
#include "tests/support/controls_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/program_folder.h"
#include "tests/support/test_dates.h"

namespace orvo::test {
namespace {

RecorderOptions RecorderAt0805() {
  RecorderOptions options;
  options.clock = kExportStart + 5 * 60;
  return options;
}

// A control's text, read through its own class (the edit keeps its own).
template <typename Control>
std::wstring TextOf(CWnd* control) {
  CString text;
  static_cast<Control*>(control)->GetWindowText(text);
  return text.GetString();
}

std::wstring LanguageText(UINT id) {
  LanguageModuleScope language;
  CString text;
  text.LoadString(id);
  return text.GetString();
}

class PlaybackPageExportTest : public PlaybackPageRig {
 protected:
  void SetUp() override {
    // The player's settings, with the English module of the build.
    app_ = std::make_unique<PlayerAppSettings>();
    app_->m_strProgramFolder = L"" ORVO_BIN_DIR "/";
    app_->m_strLanguageCode = L"en";
    PlaybackPageRig::SetUp();
    g_log.frameWidth = 64;
    g_log.frameHeight = 48;
    SetSnapshotFolderShower([this](const CString&) { ++foldersShown_; });
  }
  void TearDown() override {
    PlaybackPageRig::TearDown();
    SetSnapshotFolderShower(nullptr);
    app_.reset();
  }
  // A new page with the program's export window, showing the recorded day
  // of `camera` ("Hall"), the first of its list, above `others`.
  CPlaybackDlg& PageShowing(const CameraRecord& camera, const std::vector<CameraRecord>& others = {}) {
    FreeCameraList(&cameras_);
    g_log.playedBlocks.clear();
    AddCamera(camera);
    for (const CameraRecord& other : others) AddCamera(other);
    CPlaybackDlg& page = Page();
    auto exporter = std::make_unique<MakeAviExport>();
    hook_ = exporter.get();
    page.SetExport(std::move(exporter));
    Choose(page, 0);
    EXPECT_TRUE(Wait([] { return !g_log.playedBlocks.empty(); }));
    return page;
  }
  // The export button, then the start at 08:00:00 picked on the timelines
  // (hour bar 8, then the hour's first slot); returns the export dialog.
  CMakeAviDlg* OpenExportAt0800(CPlaybackDlg& page) {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_EXPORT, BN_CLICKED));
    CMakeAviDlg* dialog = hook_->Dialog();
    if (!dialog) return nullptr;
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(TextOf<CEdit>(dialog->GetDlgItem(IDC_EXPORT_START_TEXT)), L"2024-03-05 08:05:00");  // the page's time
    page.SendMessage(WM_TIMELINE_SELECT, 1, 8);
    page.SendMessage(WM_TIMELINE_SELECT, 0, 0);
    EXPECT_EQ(TextOf<CEdit>(dialog->GetDlgItem(IDC_EXPORT_START_TEXT)), L"2024-03-05 08:00:00");
    dialog->SetRecordsFolderForTesting(CString(platform::NarrowToWide(folder_.path()).c_str()));
    return dialog;
  }
  // One minute from the start; waits for the export's end.
  static void Export(CMakeAviDlg& dialog) {
    static_cast<CComboBox*>(dialog.GetDlgItem(IDC_EXPORT_MINUTES))->SetCurSel(0);  // "01"
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_START, BN_CLICKED));
    ASSERT_TRUE(dialog.IsRunning());
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    ASSERT_TRUE(PumpUntil([&] { return !dialog.IsRunning(); }, std::chrono::seconds(30)));
  }

  std::unique_ptr<PlayerAppSettings> app_;
  ProgramFolder folder_;
  MakeAviExport* hook_ = nullptr;
  int foldersShown_ = 0;
};

TEST_F(PlaybackPageExportTest, TheExportButtonWritesTheChosenStretchDirectlyAndThroughTheRelay) {
  for (bool relayed : {false, true}) {
    SCOPED_TRACE(relayed ? "relay" : "direct");
    FakeRecorder recorder(ExportRecording(), RecorderAt0805());
    FakeHttpCamera camera;
    FakeRelayServer relay;
    recorder.ServeOn(camera);
    recorder.ServeOn(relay);
    CPlaybackDlg& page =
        PageShowing(relayed ? RelayRecorderCamera(L"Hall", relay.port()) : RecorderCamera(L"Hall", camera.port()));
    CMakeAviDlg* dialog = OpenExportAt0800(page);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(Export(*dialog));

    EXPECT_EQ(dialog->LastOutcome(), EXPORT_ENDED);
    EXPECT_EQ(dialog->WrittenFrames(), kOneMinuteExportFrames);
    EXPECT_EQ(TextOf<CTextStatic>(dialog->GetDlgItem(IDC_EXPORT_PERCENT)), L"100%");
    const std::wstring done = LanguageText(IDS_LANG_DONE);
    ASSERT_FALSE(done.empty());
      EXPECT_TRUE(dialog->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(std::wstring(dialog->OutputPath().GetString()),
              platform::NarrowToWide(folder_.path()) + L"/Hall_2024-03-05 08-00-00.avi");
    const ClipInfo clip = ProbeClip(platform::WideToNarrow(dialog->OutputPath().GetString()));
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(clip.packets, kOneMinuteExportFrames);
    EXPECT_EQ(clip.decodedPictures, kOneMinuteExportFrames);
    EXPECT_EQ(clip.width, 64);
    EXPECT_EQ(clip.height, 48);
    if (!relayed) {
      // The percentage: white on the dark panel.
      const QImage percent = Paint(dialog->GetDlgItem(IDC_EXPORT_PERCENT));
      EXPECT_EQ(PixelAt(percent, percent.width() - 2, percent.height() - 2), RGB(27, 27, 27));
      dialog->UpdateWindow();
      SaveScreenshot(dialog->widget()->grab().toImage(), "export_dialog_done");
    }

    // Closing hides the dialog; the button shows the same one again.
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(dialog->IsWindowVisible());
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_EXPORT, BN_CLICKED));
    EXPECT_EQ(hook_->Dialog(), dialog);
    EXPECT_TRUE(dialog->IsWindowVisible());
    std::remove(platform::WideToNarrow(dialog->OutputPath().GetString()).c_str());
  }
  EXPECT_EQ(foldersShown_, 2);
}

TEST_F(PlaybackPageExportTest, ARecorderThatRefusesTheStreamEndsTheDialogsBusyStateWithoutAFile) {
  FakeRecorder recorder(ExportRecording(), RecorderAt0805());
  recorder.SetFault(RecorderRequest::Images, RecorderFault::NotFound);
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  CPlaybackDlg& page = PageShowing(RecorderCamera(L"Hall", camera.port()));
  CMakeAviDlg* dialog = OpenExportAt0800(page);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(Export(*dialog));

  EXPECT_EQ(dialog->LastOutcome(), EXPORT_REFUSED);
  EXPECT_EQ(dialog->WrittenFrames(), 0);
  EXPECT_EQ(TextOf<CTextStatic>(dialog->GetDlgItem(IDC_EXPORT_STATUS)), LanguageText(IDS_LANG_FAILED_TRY_AGAIN));
  EXPECT_TRUE(dialog->GetDlgItem(IDCANCEL)->IsWindowEnabled());
  EXPECT_TRUE(dialog->GetDlgItem(IDC_EXPORT_START)->IsWindowVisible());
  struct stat info {};
  EXPECT_NE(stat(platform::WideToNarrow(dialog->OutputPath().GetString()).c_str(), &info), 0);
  EXPECT_EQ(foldersShown_, 0);
}

// The export window keeps no date of its own while idle: open during a date
// pick, or opened again after one, it starts on the picked date at the
// selected time (a shown picture's, when one moved it), and the clip is
// that day's.
TEST_F(PlaybackPageExportTest, AnIdleExportWindowStartsOnThePickedDate) {
  constexpr int32_t kMarch4At0800 = kExportStart - 86400;
  const SyntheticRecording twoDays(
      {.video = true,
       .stretches = {{kMarch4At0800, kMarch4At0800 + 90, false}, {kExportStart, kExportStart + 90, false}}});
  const struct {
    const char* name;
    bool closedDuringThePick;
    int32_t shownPicture;  // 0: none is shown after the pick
    int32_t start;
    const wchar_t* startText;
    const wchar_t* clip;
  } cases[] = {
      {"open during the pick", false, 0, kMarch4At0800, L"2024-03-04 08:00:00", L"Hall_2024-03-04 08-00-00.avi"},
      {"closed during the pick", true, 0, kMarch4At0800, L"2024-03-04 08:00:00", L"Hall_2024-03-04 08-00-00.avi"},
      {"closed, then a picture shown", true, kMarch4At0800 + 30, kMarch4At0800 + 30, L"2024-03-04 08:00:30",
       L"Hall_2024-03-04 08-00-30.avi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRecorder recorder(twoDays, RecorderAt0805());
    FakeHttpCamera camera;
    recorder.ServeOn(camera);
    CPlaybackDlg& page = PageShowing(RecorderCamera(L"Hall", camera.port()));
    CMakeAviDlg* dialog = OpenExportAt0800(page);
    ASSERT_NE(dialog, nullptr);
    if (c.closedDuringThePick) dialog->SendMessage(WM_COMMAND, IDCANCEL);
    const std::size_t played = g_log.playedTimes.size();
    ASSERT_NO_FATAL_FAILURE(Pick(page, MakeDate(2024, 3, 4)));
    ASSERT_TRUE(Wait([&] { return g_log.playedTimes.size() > played; }));  // the picked day's index is there
    if (c.shownPicture) {
      g_log.frameTime = c.shownPicture;
      page.SendMessage(WM_PLAYBACK_FRAME_SHOWN);
    }
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_EXPORT, BN_CLICKED));
    ASSERT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(TextOf<CEdit>(dialog->GetDlgItem(IDC_EXPORT_START_TEXT)), c.startText);
    ASSERT_NO_FATAL_FAILURE(Export(*dialog));
    EXPECT_EQ(dialog->LastOutcome(), EXPORT_ENDED);
    EXPECT_GT(dialog->WrittenFrames(), 0);
    EXPECT_EQ(camera.RequestCount("/user/nph-2dbcmd.cgi?cmd=get_images&time=" + std::to_string(c.start) + "&type=1"),
              1);
    EXPECT_EQ(std::wstring(dialog->OutputPath().GetString()), platform::NarrowToWide(folder_.path()) + L"/" + c.clip);
    std::remove(platform::WideToNarrow(dialog->OutputPath().GetString()).c_str());
  }
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The export dialog stays open while another camera is chosen, one whose
// recorder does not answer, so the page shows no recording of it: Start
// finds no data and exports nothing, rather than the camera before.
TEST_F(PlaybackPageExportTest, StartAfterChoosingACameraWithNoRecordingShownExportsNothing) {
  FakeRecorder recorder(ExportRecording(), RecorderAt0805());
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  const WORD deadPort = FakeHttpCamera().port();  // closed again at once
  CPlaybackDlg& page = PageShowing(RecorderCamera(L"Hall", camera.port()), {RecorderCamera(L"Yard", deadPort)});
  CMakeAviDlg* dialog = OpenExportAt0800(page);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(Export(*dialog));
  ASSERT_EQ(dialog->LastOutcome(), EXPORT_ENDED);

  Choose(page, 1);
  ASSERT_EQ(page.View(), nullptr);
  MessageBoxRecorder answers;
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_START, BN_CLICKED));
  const bool started = dialog->IsRunning();
  ASSERT_TRUE(PumpUntil([&] { return !dialog->IsRunning(); }, std::chrono::seconds(30)));
  EXPECT_FALSE(started);
  ASSERT_EQ(answers.calls().size(), 1u);
  EXPECT_EQ(answers.calls()[0].text, LanguageText(IDS_LANG_NO_DATA));
  EXPECT_EQ(answers.calls()[0].type, static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(dialog->GetDlgItem(IDC_EXPORT_START)->IsWindowVisible());
  EXPECT_FALSE(Exists(folder_.path() + "/Hall_2024-03-05 08-00-00 (2).avi"));
  EXPECT_EQ(foldersShown_, 1);
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A clip file that cannot be created, or whose writing fails, ends the
// export with the text that says so: no "done", no percentage, no folder
// shown and no file left that claims to hold the stretch.
TEST_F(PlaybackPageExportTest, AClipFileThatCannotBeMadeOrWrittenEndsWithItsTextAndLeavesNothing) {
  FakeRecorder recorder(ExportRecording(), RecorderAt0805());
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  CPlaybackDlg& page = PageShowing(RecorderCamera(L"Hall", camera.port()));
  struct Case {
    const char* name;
    bool missingFolder;
    rlim_t sizeLimit;  // 0: none
    ExportOutcome outcome;
    UINT text;
  } cases[] = {
      {"no records folder", true, 0, EXPORT_FILE_NOT_CREATED, IDS_LANG_CANNOT_CREATE_FILE},
      {"the disk takes no more", false, 48 * 1024, EXPORT_WRITE_FAILED, IDS_LANG_FAILED_TRY_AGAIN},
  };
  CMakeAviDlg* dialog = OpenExportAt0800(page);
  ASSERT_NE(dialog, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = folder_.path() + (c.missingFolder ? "/missing" : "");
    dialog->SetRecordsFolderForTesting(CString(platform::NarrowToWide(folder).c_str()));
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.sizeLimit) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
      ASSERT_NO_FATAL_FAILURE(Export(*dialog));
    }
    EXPECT_EQ(dialog->LastOutcome(), c.outcome);
    const std::wstring text = LanguageText(c.text);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(TextOf<CTextStatic>(dialog->GetDlgItem(IDC_EXPORT_STATUS)), text);
    EXPECT_EQ(TextOf<CTextStatic>(dialog->GetDlgItem(IDC_EXPORT_PERCENT)), L"0%");
    EXPECT_TRUE(dialog->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(IDC_EXPORT_START)->IsWindowVisible());
    EXPECT_FALSE(Exists(folder + "/Hall_2024-03-05 08-00-00.avi"));
    EXPECT_FALSE(Exists(platform::WideToNarrow(dialog->OutputPath().GetString())));
  }
  EXPECT_EQ(foldersShown_, 0);
}

// A second export of one camera and start keeps the first clip and takes
// the next free number; a link of that name is neither followed nor
// replaced. A camera name too long for a file name is cut to fit.
TEST_F(PlaybackPageExportTest, ClipsNeverReplaceAFileOrFollowALink) {
  FakeRecorder recorder(ExportRecording(), RecorderAt0805());
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  const std::wstring longName(300, L'\u00e9');  // 600 bytes of UTF-8
  CPlaybackDlg& page = PageShowing(RecorderCamera(longName.c_str(), camera.port()));
  const std::string outside = folder_.path() + "/outside.txt";
  std::ofstream(outside) << "not a clip";
  // The name of the second clip is a link to a file outside the clips.
  const CString second = ExportFileName(longName.c_str(), UtcSystemTime(kExportStart), 2);
  ASSERT_EQ(symlink(outside.c_str(), (folder_.path() + "/" + platform::WideToNarrow(second.GetString())).c_str()), 0);
  CMakeAviDlg* dialog = OpenExportAt0800(page);
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> clips;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_NO_FATAL_FAILURE(Export(*dialog));
    EXPECT_EQ(dialog->LastOutcome(), EXPORT_ENDED);
    EXPECT_EQ(TextOf<CTextStatic>(dialog->GetDlgItem(IDC_EXPORT_STATUS)), LanguageText(IDS_LANG_DONE));
    const std::string path = platform::WideToNarrow(dialog->OutputPath().GetString());
    clips.push_back(path);
    const std::string name = path.substr(folder_.path().size() + 1);
    EXPECT_LE(name.size(), static_cast<std::size_t>(NAME_MAX));
    EXPECT_EQ(name.rfind(platform::WideToNarrow(longName.substr(0, 100)), 0), 0u);
    const std::string end = run == 0 ? "_2024-03-05 08-00-00.avi" : "_2024-03-05 08-00-00 (3).avi";
    EXPECT_EQ(name.substr(name.size() - end.size()), end);
  }
  const std::string first = Contents(clips[0]);
  for (const std::string& clip : clips) {
    const ClipInfo info = ProbeClip(clip);
    ASSERT_TRUE(info.opened) << clip;
    EXPECT_EQ(info.decodedPictures, kOneMinuteExportFrames);
  }
  EXPECT_EQ(Contents(clips[1]), first);  // the same stretch, the first clip whole
  EXPECT_EQ(Contents(outside), "not a clip");
}

}  // namespace
}  // namespace orvo::test
