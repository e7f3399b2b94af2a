// The main dialog's switch between its pages with simulated cameras
// playing: the live views' threads end, and the playback page shows
// nothing of the live page.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <functional>
#include <vector>

#include <json/json.h>

#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/window/window_registry.h"
#include "player/app/kpx_cctv_app.h"
#include "player/app/kpx_cctv_dlg.h"
#include "player/liveview/page/liveview_dlg.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/playback/playback_dlg.h"
#include "player/resources/resource.h"
#include "rigs/test_window.h"
#include "tests/support/controls_fixture.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace {

using orvo::test::PumpUntil;

class PageSwitchTest : public testing::Test {
 protected:
  CKPX_CCTVApp app;  // the player's resources and string table
};

// Runs the dialog modally with `script` inside its loop; the script ends it.
void RunModal(CKPX_CCTVDlg& dialog, const std::function<void()>& script) {
  QTimer::singleShot(0, script);
  dialog.DoModal();
}

bool AddSimulatedCameras(CKPX_CCTVDlg& dialog, const SimCameras& sim) {
  CString language;
  Json::StreamWriterBuilder writer;
  return ParsePlayerCommandLine(CString(Json::writeString(writer, sim.CommandLine()).c_str()), &dialog, &language) == 1;
}

std::vector<CLiveviewWnd*> Views(CKPX_CCTVDlg& dialog) {
  std::vector<CLiveviewWnd*> views;
  CLayoutDlg* layout = dialog.LivePage()->GetLayout();
  for (int i = 0; i < layout->CellCount(); ++i)
    if (layout->Cell(i)->m_pRecord && layout->Cell(i)->View()) views.push_back(layout->Cell(i)->View());
  return views;
}

// A button of a page, clicked; the page posts its request to the dialog.
void Click(CWnd* page, UINT id) { page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Every view shows pictures, each H.264 view with its analytics thread.
bool EveryViewStreams(const std::vector<CLiveviewWnd*>& views) {
  for (CLiveviewWnd* view : views) {
    if (!view->ThreadsRunning()) return false;
    if (auto* h264 = dynamic_cast<CLiveviewWnd2*>(view)) {
      if (h264->PicturesShown() == 0 || !h264->Threads().AnalyticsThread(h264->Threads().current())) return false;
    }
  }
  return true;
}

TEST_F(PageSwitchTest, PlaybackShowsAndEveryLiveThreadEndsThenLivePlaysAgain) {
  SimCameras sim({.mjpegCameras = 0, .h264Cameras = 3, .relayCameras = 0, .rtspCameras = 0, .width = 64, .height = 48});
  CKPX_CCTVDlg dialog;
  ASSERT_TRUE(AddSimulatedCameras(dialog, sim));
  RunModal(dialog, [&] {
    const std::vector<CLiveviewWnd*> views = Views(dialog);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_TRUE(PumpUntil([&] { return EveryViewStreams(views); }));

    Click(dialog.LivePage(), IDC_SHOW_PLAYBACK);
    EXPECT_TRUE(PumpUntil([&] { return dialog.Mode() == 2; }));
    EXPECT_TRUE(dialog.PlaybackPage()->IsWindowVisible());
    EXPECT_FALSE(dialog.LivePage()->IsWindowVisible());
    EXPECT_EQ(dialog.LivePage()->GetLayout()->PlayingTileCount(), 0);
    // Nothing waits for them: every stream, decode and analytics thread
    // ends by itself once asked.
    EXPECT_TRUE(PumpUntil([&] {
      for (CLiveviewWnd* view : views)
        if (view->ThreadsRunning()) return false;
      return true;
    }));

    Click(dialog.PlaybackPage(), IDC_PLAYBACK_LIVE_VIEW);
    EXPECT_TRUE(PumpUntil([&] { return dialog.Mode() == 1; }));
    EXPECT_EQ(dialog.LivePage()->GetLayout()->PlayingTileCount(), 3);
    EXPECT_TRUE(PumpUntil([&] { return EveryViewStreams(views); }));
    // Closed while the views play: the views wait for their threads.
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
}

// Where the live page has its pan/tilt pad and plates, the playback page
// has its camera list on its own panel: every pixel there that none of its
// controls covers is the panel's colour, and the area looks as it does on a
// playback page that was never switched to from live.
TEST_F(PageSwitchTest, PlaybackPageShowsNothingOfTheLivePageBesideItsCameraList) {
  CKPX_CCTVDlg dialog;
  CString fields[kCameraFieldCount];
  fields[0] = L"cam0";
  fields[17] = L"true";  // PlaybackSupport
  dialog.AppendCamera(fields, L"true");
  RunModal(dialog, [&] {
    CPlaybackDlg* playback = dialog.PlaybackPage();
    const QImage neverLive = playback->widget()->grab().toImage();
    dialog.SendMessage(WM_SHOW_PLAYBACK);
    dialog.UpdateWindow();
    const QImage shown = dialog.widget()->grab().toImage();
    orvo::test::SaveScreenshot(shown, "playback_after_live");

    std::vector<CRect> controls;
    for (HWND child : orvo::ui::ChildrenOf(playback->GetSafeHwnd()))
      if (CWnd* control = CWnd::FromHandle(child); control && control->IsWindowVisible())
        controls.push_back(orvo::ui::RectInParent(control));
    const QRgb panel = shown.pixel(995, 300);  // the panel's right margin
    int foreign = 0, differing = 0;
    // From below the clock to above the date plate the page draws there.
    for (int y = 100; y < 445; ++y) {
      for (int x = 823; x <= 985; ++x) {
        if (shown.pixel(x, y) != neverLive.pixel(x, y)) ++differing;
        bool covered = false;
        for (const CRect& r : controls) covered = covered || r.PtInRect(CPoint(x, y));
        if (!covered && shown.pixel(x, y) != panel) ++foreign;
      }
    }
    EXPECT_EQ(foreign, 0) << "pixels of neither the panel nor a control";
    EXPECT_EQ(differing, 0) << "pixels unlike the page that never showed live";
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
}

}  // namespace
