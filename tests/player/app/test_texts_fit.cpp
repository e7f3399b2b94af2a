// Every text the player puts into a control fits the control, in English
// and in Korean: the live page, the playback page and the export dialog
// with each status its export can show.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "common/language_string_ids.h"
#include "player/app/kpx_cctv_app.h"
#include "player/app/kpx_cctv_dlg.h"
#include "player/liveview/page/liveview_dlg.h"
#include "player/playback/export_stretch.h"
#include "player/playback/make_avi_dlg.h"
#include "player/playback/make_avi_export.h"
#include "player/playback/playback_dlg.h"
#include "tests/player/app/main_dialog_rig.h"
#include "tests/support/controls_fixture.h"
#include "tests/support/test_dates.h"
#include "tests/support/text_fit.h"

namespace {

using orvo::test::CheckTextsFit;

SYSTEMTIME ExportStart() {
  SYSTEMTIME start = orvo::test::MakeDate(2026, 12, 14);
  start.wHour = 8;
  start.wMinute = 2;
  start.wSecond = 14;
  return start;
}

// What the export dialog's status line says while saving an hour, when it
// is done, when it failed and while it measures the frame rate.
std::vector<CString> ExportStatusTexts() {
  LanguageModuleScope language;
  const auto text = [](UINT id) {
    CString loaded;
    loaded.LoadString(id);
    return loaded;
  };
  ExportStretch hour;
  hour.startHour = 8;
  hour.endHour = 9;
  hour.endSlot = 13;  // 09:02:10
  hour.minutes = 60;
  return {StretchText(text(IDS_LANG_SAVING_STRETCH), ExportStart(), hour), text(IDS_LANG_DONE),
          text(IDS_LANG_FAILED_TRY_AGAIN), text(IDS_LANG_MEASURING_FRAME_RATE)};
}

// The texts below `window` that do not fit; returns how many were measured.
int ExpectTextsFit(CWnd* window, const std::string& what) {
  const orvo::test::TextFitReport report = CheckTextsFit(window->GetSafeHwnd());
  EXPECT_TRUE(report.misfits.empty()) << what << ":\n" << report.Describe();
  return report.measured;
}

class PlayerTextsFit : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    app_.m_strProgramFolder = L"" ORVO_BIN_DIR "/";
    app_.m_strLanguageCode = GetParam();
  }
  std::string Language() const { return GetParam() == std::wstring(L"kr") ? "kr" : "en"; }

  CKPX_CCTVApp app_;
};

TEST_P(PlayerTextsFit, EveryTextThePlayerShowsFitsItsControl) {
  CKPX_CCTVDlg dialog;
  orvo::test::AddCameras(dialog, 4);
  orvo::test::RunModal(dialog, [&] {
    // The live page draws its texts itself (the clock, the tiles' names):
    // none of its controls shows one today; a text added to one is checked.
    ExpectTextsFit(dialog.LivePage(), "live page " + Language());
    dialog.LivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SHOW_PLAYBACK, BN_CLICKED), 0);
    EXPECT_TRUE(orvo::test::DeliverUntil([&] { return dialog.Mode() == 2; }));
    // The date field at least.
    EXPECT_GT(ExpectTextsFit(dialog.PlaybackPage(), "playback page " + Language()), 0);
    dialog.PlaybackPage()->UpdateWindow();
    orvo::test::SaveScreenshot(dialog.PlaybackPage()->widget()->grab().toImage(),
                               ("playback_page_" + Language()).c_str());
    // What the export button opens once a recording plays.
    auto* exporter = static_cast<MakeAviExport*>(dialog.PlaybackPage()->Export());
    if (exporter) exporter->Open(*dialog.PlaybackPage());
    CMakeAviDlg* exportDialog = exporter ? exporter->Dialog() : nullptr;
    if (exportDialog) {
      exportDialog->SetStartTime(ExportStart());
      int measured = 0;
      const std::vector<CString> statuses = ExportStatusTexts();
      for (const CString& status : statuses) {
        exportDialog->GetDlgItem(IDC_EXPORT_STATUS)->SetWindowText(status);
        exportDialog->GetDlgItem(IDC_EXPORT_PERCENT)->SetWindowText(L"100%");
        measured += ExpectTextsFit(exportDialog, "export dialog " + Language());
        if (&status == &statuses.front()) {
          exportDialog->Invalidate();
          exportDialog->UpdateWindow();
          orvo::test::SaveScreenshot(exportDialog->widget()->grab().toImage(), ("export_dialog_" + Language()).c_str());
        }
      }
      // The start, the percentage and the status, each time.
      EXPECT_EQ(measured, 3 * 4);
    }
    EXPECT_NE(exportDialog, nullptr);
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayerTextsFit, testing::Values(L"en", L"kr"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                           return std::wstring(info.param) == L"kr" ? std::string("Korean") : std::string("English");
                         });

}  // namespace
