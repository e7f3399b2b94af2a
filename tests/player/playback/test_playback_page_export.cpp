// The playback page's export button with the program's export window,
// against the recorder fake directly and through the relay server: the
// page hands its search data to the export dialog, which writes the clip;
// a refusal ends the dialog's busy state.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include <QWidget>

#include "common/language_string_ids.h"
#include "platform/base/textconv.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/make_avi_export.h"
#include "player/video/snapshot_folder.h"
#include "tests/peers/fake_recorder.h"
#include "tests/player/playback/export_recording.h"
#include "tests/player/playback/playback_page_rig.h"
#include "tests/player/playback/search_rig.h"
#include "tests/support/clip_probe.h"
#include "tests/support/controls_fixture.h"
#include "tests/support/program_folder.h"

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
  // of its one camera "Hall".
  CPlaybackDlg& PageShowing(const CameraRecord& camera) {
    FreeCameraList(&cameras_);
    g_log.playedBlocks.clear();
    AddCamera(camera);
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
    EXPECT_EQ(TextOf<CTextStatic>(dialog->GetDlgItem(IDC_EXPORT_STATUS)), done);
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

}  // namespace
}  // namespace orvo::test
