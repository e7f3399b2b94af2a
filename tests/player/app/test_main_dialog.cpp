// The main dialog's geometry, page switching and close handling, run
// headless inside its real modal loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/ui/window/surface.h"
#include "platform/ui/window/timers.h"
#include "platform/ui/window/window_registry.h"
#include "player/app/kpx_cctv_app.h"
#include "player/app/kpx_cctv_dlg.h"
#include "player/core/camera_command_line.h"
#include "player/core/camera_record.h"
#include "player/core/player_messages.h"
#include "player/liveview/page/liveview_dlg.h"
#include "player/playback/playback_dlg.h"
#include "player/resources/resource.h"
#include "rigs/test_window.h"
#include "tests/player/app/main_dialog_rig.h"

namespace {

using orvo::test::AddCameras;
using orvo::test::RunModal;

class MainDialogTest : public testing::Test {
 protected:
  CKPX_CCTVApp app;  // the player's resources and string table
};

// A playback page that notes what the main dialog had done when it was
// asked to stop.
class WatchedPlaybackDlg : public CPlaybackDlg {
 public:
  explicit WatchedPlaybackDlg(CKPX_CCTVDlg* owner) : CPlaybackDlg(owner), owner_(owner) {}
  bool stopRequested = false;
  bool liveShownAtStop = false;

 protected:
  LRESULT OnStopRequest(WPARAM wParam, LPARAM lParam) {
    stopRequested = true;
    liveShownAtStop = owner_->LivePage()->IsWindowVisible();
    return CPlaybackDlg::OnStopRequest(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()

 private:
  CKPX_CCTVDlg* owner_;
};

BEGIN_MESSAGE_MAP(WatchedPlaybackDlg, CPlaybackDlg)
ON_MESSAGE(WM_PLAYBACK_STOP_REQUEST, &WatchedPlaybackDlg::OnStopRequest)
END_MESSAGE_MAP()

// The main dialog with that playback page in place of its own.
class WatchedMainDialog : public CKPX_CCTVDlg {
 public:
  WatchedPlaybackDlg* Playback() const { return static_cast<WatchedPlaybackDlg*>(PlaybackPage()); }

 protected:
  BOOL OnInitDialog() override {
    auto* page = new WatchedPlaybackDlg(this);
    page->m_ppCameraList = CameraList();
    page->Create(IDD_PLAYBACK_DIALOG, this);
    page->ShowWindow(SW_HIDE);
    m_pPlaybackDlg = page;
    return CKPX_CCTVDlg::OnInitDialog();
  }
};

}  // namespace

TEST_F(MainDialogTest, OpensBorderless1000x600AtTheOriginWithItsTitleAndPages) {
  CKPX_CCTVDlg dialog;
  AddCameras(dialog, 3);
  const INT_PTR result = RunModal(dialog, [&] {
    CRect rect;
    dialog.GetWindowRect(rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.Width(), 1000);
    EXPECT_EQ(rect.Height(), 600);
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(title, L"Orvo Player");
    EXPECT_EQ(FindWindowW(L"KPX_CCTV", L"Orvo Player"), dialog.GetSafeHwnd());
    EXPECT_NE(dialog.GetIcon(TRUE), nullptr);
    EXPECT_EQ(dialog.Mode(), 1);
    ASSERT_NE(dialog.LivePage(), nullptr);
    ASSERT_NE(dialog.PlaybackPage(), nullptr);
    EXPECT_NE(dialog.PlaybackPage()->Export(), nullptr);  // the export button has its window
    EXPECT_TRUE(dialog.LivePage()->IsWindowVisible());
    EXPECT_FALSE(dialog.PlaybackPage()->IsWindowVisible());
    CRect page;
    dialog.LivePage()->GetClientRect(page);
    EXPECT_EQ(page.Width(), 1000);
    EXPECT_EQ(page.Height(), 600);
    EXPECT_EQ(dialog.LivePage()->GetLayout()->PlayingTileCount(), 3);
    EXPECT_EQ(dialog.PlaybackPage()->CameraList().GetItemCount(), 2);  // cam0 and cam2 keep recordings
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(FindWindowW(L"KPX_CCTV", nullptr), nullptr);
  EXPECT_EQ(dialog.LivePage(), nullptr);
  EXPECT_EQ(dialog.CameraList(), nullptr);
}

TEST_F(MainDialogTest, SwitchesPagesOnceEachWayAndReplaysTheTiles) {
  CKPX_CCTVDlg dialog;
  AddCameras(dialog, 2);
  RunModal(dialog, [&] {
    CLayoutDlg* layout = dialog.LivePage()->GetLayout();
    dialog.SendMessage(WM_SHOW_PLAYBACK);
    EXPECT_EQ(dialog.Mode(), 2);
    EXPECT_EQ(layout->PlayingTileCount(), 0);
    EXPECT_TRUE(dialog.PlaybackPage()->IsWindowVisible());
    EXPECT_FALSE(dialog.LivePage()->IsWindowVisible());

    // A second request while playback shows changes nothing.
    layout->PlayAllTiles();
    dialog.SendMessage(WM_SHOW_PLAYBACK);
    EXPECT_EQ(layout->PlayingTileCount(), 2);
    layout->StopAllTiles();

    const HWND playback = dialog.PlaybackPage()->GetSafeHwnd();
    dialog.PlaybackPage()->SetTimer(TIMER_PLAYBACK_REFRESH, 1000);
    ASSERT_TRUE(orvo::ui::TimerPeriod(playback, TIMER_PLAYBACK_REFRESH).has_value());
    dialog.SendMessage(WM_SHOW_LIVE);
    EXPECT_EQ(dialog.Mode(), 1);
    EXPECT_FALSE(orvo::ui::TimerPeriod(playback, TIMER_PLAYBACK_REFRESH).has_value());
    EXPECT_TRUE(dialog.LivePage()->IsWindowVisible());
    EXPECT_FALSE(dialog.PlaybackPage()->IsWindowVisible());
    EXPECT_EQ(layout->PlayingTileCount(), 2);
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
}

TEST_F(MainDialogTest, PageButtonsSwitchToPlaybackAndBack) {
  CKPX_CCTVDlg dialog;
  AddCameras(dialog, 2);
  const auto deliverUntil = orvo::test::DeliverUntil;
  RunModal(dialog, [&] {
    dialog.LivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SHOW_PLAYBACK, BN_CLICKED), 0);
    EXPECT_TRUE(deliverUntil([&] { return dialog.Mode() == 2; }));
    EXPECT_EQ(dialog.LivePage()->GetLayout()->PlayingTileCount(), 0);
    dialog.PlaybackPage()->SendMessage(WM_COMMAND, MAKEWPARAM(109, BN_CLICKED), 0);  // its live-view button
    EXPECT_TRUE(deliverUntil([&] { return dialog.Mode() == 1; }));
    EXPECT_TRUE(dialog.LivePage()->IsWindowVisible());
    EXPECT_EQ(dialog.LivePage()->GetLayout()->PlayingTileCount(), 2);
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
}

TEST_F(MainDialogTest, PlaybackStopsBeforeTheLivePageShows) {
  WatchedMainDialog dialog;
  AddCameras(dialog, 2);
  RunModal(dialog, [&] {
    dialog.SendMessage(WM_SHOW_PLAYBACK);
    WatchedPlaybackDlg* playback = dialog.Playback();
    dialog.SendMessage(WM_SHOW_LIVE);
    EXPECT_TRUE(playback->stopRequested);
    EXPECT_FALSE(playback->liveShownAtStop);
    EXPECT_TRUE(dialog.LivePage()->IsWindowVisible());
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
}

TEST_F(MainDialogTest, MinimiseAndTheSystemCloseEndTheDialog) {
  CKPX_CCTVDlg dialog;
  const INT_PTR result = RunModal(dialog, [&] {
    dialog.SendMessage(WM_MINIMIZE_PLAYER);
    EXPECT_TRUE(dialog.IsIconic());
    // Minimised, a paint draws the icon in the middle: its dark lens.
    dialog.SendMessage(WM_PAINT);
    {
      auto surface = orvo::ui::SurfaceOf(dialog.GetSafeHwnd());
      std::lock_guard lock(surface->lock());
      EXPECT_EQ(QColor(surface->image().pixel(500, 300)), QColor(20, 30, 45));
    }
    dialog.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(dialog.IsIconic());
    EXPECT_TRUE(dialog.LivePage()->IsWindowVisible());
    // The device manager's close: the default handling cancels the dialog.
    dialog.PostMessage(WM_CLOSE);
  });
  EXPECT_EQ(result, IDCANCEL);
}

// Until something takes the focus no page holds it, so Enter and Esc reach
// the main dialog itself: neither may end the player (and every camera with
// it). Each key is followed by the close that ends the dialog the other way.
TEST_F(MainDialogTest, EnterAndEscEndNothingWhenNoPageHasTheFocus) {
  const struct {
    Qt::Key key;
    UINT close;
    INT_PTR result;
  } cases[] = {{Qt::Key_Return, WM_CLOSE, IDCANCEL}, {Qt::Key_Escape, WM_CLOSE_PLAYER, IDOK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CKPX_CCTVDlg dialog;
    const INT_PTR result = RunModal(dialog, [&] {
      QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
      QCoreApplication::sendEvent(dialog.widget(), &press);
      dialog.PostMessage(c.close);
    });
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(MainDialogTest, ASecondQueuedCloseFindsNothingToFree) {
  CKPX_CCTVDlg dialog;
  AddCameras(dialog, 1);
  const INT_PTR result = RunModal(dialog, [&] {
    dialog.PostMessage(WM_CLOSE_PLAYER);
    dialog.PostMessage(WM_CLOSE_PLAYER);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.CameraList(), nullptr);
}

// Both readers fill the dialog's list in order, after a record linked by
// other hands, and the list's end is looked for once, not once per camera
// (the device manager may send tens of thousands: walking the list for each
// froze the start-up for minutes, before the window existed).
TEST_F(MainDialogTest, ALargeCameraSetIsLinkedInOrderWithOneWalkOfTheList) {
  constexpr int kCameras = 10000;
  std::string json = "{\"Cameras\":[";
  for (int i = 0; i < kCameras; ++i) json += (i ? ",{\"Name\":\"cam" : "{\"Name\":\"cam") + std::to_string(i) + "\"}";
  json += "]}";
  CKPX_CCTVDlg dialog;
  AddCameras(dialog, 1);  // "cam0"
  auto* other = new CameraRecord;
  other->Name = L"other";
  AppendCameraRecord(dialog.CameraList(), other);

  const long walkedBefore = CameraListLinksWalkedForTesting();
  ASSERT_EQ(ParsePlayerCommandLine(CString(json.c_str()), &dialog, nullptr), 1);
  ParsePlayerCameraLines(L"last^10.0.0.9\n", &dialog);
  EXPECT_LE(CameraListLinksWalkedForTesting() - walkedBefore, 2);

  ASSERT_EQ(CountCameraRecords(dialog.CameraList()), kCameras + 3);
  EXPECT_EQ(GetCameraRecordAt(dialog.CameraList(), 1)->Name, L"other");
  for (const int i : {0, 1, 5000, kCameras - 1}) {
    CString name;
    name.Format(L"cam%d", i);
    EXPECT_EQ(GetCameraRecordAt(dialog.CameraList(), i + 2)->Name, name);
  }
  EXPECT_EQ(GetCameraRecordAt(dialog.CameraList(), kCameras + 2)->Url, L"10.0.0.9");
}
