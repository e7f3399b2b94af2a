// The live page, its tile layout and camera cells at message level: control
// places, selection, the single-cell toggle, full screen on a monitor and
// back, the page's buttons, the cells' views and alarm sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/sys/sound.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/timers.h"
#include "platform/ui/window/virtual_keys.h"
#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "rigs/live_page_rig.h"
#include "tests/player/liveview/rect_edges.h"
#include "tests/support/fake_monitors.h"

namespace {

using namespace orvo::test;

TEST(LivePage, ControlsSitAtTheirRecordsShiftedByTheContentOffset) {
  for (const int width : {1000, 1020}) {
    LivePageRig rig;
    rig.Open(width);
    const int dx = (width - 1000) / 2;
    const struct {
      UINT id;
      RECT expected;
    } places[] = {
        {IDC_SNAPSHOT, {829, 535, 902, 579}},   {IDC_CLOSE_PLAYER, {973, 9, 993, 29}},
        {IDC_MINIMIZE, {950, 9, 970, 29}},      {IDC_LAYOUT_16, {373, 535, 421, 579}},
        {IDC_SHOW_PLAYBACK, {606, 6, 812, 50}}, {IDC_PRESET_GO, {931, 422, 981, 453}},
    };
    for (const auto& place : places) {
      CHoverButton* button = rig.page->Button(place.id);
      ASSERT_NE(button, nullptr);
      const RECT e = place.expected;
      EXPECT_EQ(Edges(orvo::ui::RectInParent(button)), Edges(RECT{e.left + dx, e.top, e.right + dx, e.bottom}))
          << place.id;
      EXPECT_TRUE(button->IsWindowVisible());
    }
    EXPECT_EQ(Edges(orvo::ui::RectInParent(&rig.page->SpeedSlider())), Edges(RECT{832 + dx, 267, 980 + dx, 282}));
    EXPECT_EQ(Edges(orvo::ui::RectInParent(&rig.layout())), Edges(RECT{7 + dx, 60, 807 + dx, 510}));
    EXPECT_EQ(rig.page->Record(12).m_caption, L"Start");  // the language module's tooltip
    // No cameras: sixteen empty cells.
    EXPECT_EQ(rig.layout().Mode(), 7);
    EXPECT_EQ(rig.layout().VisibleCount(), 16);
    EXPECT_TRUE(rig.cell(15).IsWindowVisible());
  }
}

TEST(LivePage, SelectionAndTheSingleCellToggle) {
  CameraRecord ptz;  // outlives the page, whose cell points to it
  ptz.VideoFormat = L"H264";
  ptz.PanTiltSupport = L"true";
  LivePageRig rig;
  rig.Open();
  CLayoutDlg& layout = rig.layout();
  rig.cell(2).m_pRecord = &ptz;
  ASSERT_EQ(rig.cell(2).CreateView(), 1);
  CLiveviewWnd& view = *rig.cell(2).View();
  const auto panTilt = [&] { return rig.page->Button(IDC_TILT_UP)->IsWindowEnabled() != FALSE; };

  rig.cell(5).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return layout.SelectedIndex() == 5; }));
  EXPECT_TRUE(rig.cell(5).m_nSelected);
  // An empty cell: the red frame over the idle picture.
  ASSERT_TRUE(PumpUntil([&] {
    auto surface = orvo::ui::SurfaceOf(rig.cell(5).GetSafeHwnd());
    std::lock_guard lock(surface->lock());
    return surface->image().pixel(1, 1) == qRgb(255, 0, 0) && surface->image().pixel(60, 20) != qRgb(255, 0, 0);
  }));
  rig.cell(2).SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));  // the right button selects too
  ASSERT_TRUE(PumpUntil([&] { return layout.SelectedIndex() == 2; }));
  EXPECT_FALSE(rig.cell(5).m_nSelected);
  // The selection reaches the cell's view and, with its camera, the page.
  EXPECT_TRUE(view.IsSelected());
  EXPECT_TRUE(PumpUntil(panTilt));
  rig.cell(5).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return !panTilt(); }));
  EXPECT_FALSE(view.IsSelected());
  rig.cell(2).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return layout.SelectedIndex() == 2; }));

  // Layout 1 shows the selected cell over the whole area; 16 brings all back.
  rig.Click(IDC_LAYOUT_1);
  EXPECT_EQ(layout.Mode(), 1);
  EXPECT_TRUE(rig.cell(2).IsWindowVisible());
  EXPECT_FALSE(rig.cell(0).IsWindowVisible());
  EXPECT_EQ(Edges(rig.CellRect(2)), Edges(RECT{0, 0, 800, 450}));
  rig.Click(IDC_LAYOUT_16);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(rig.cell(i).IsWindowVisible()) << i;
  EXPECT_EQ(Edges(rig.CellRect(2)), Edges(RECT{400, 0, 599, 111}));

  // Double-clicks in layout 6 (mode 3): the cell alone, then the layout.
  rig.Click(IDC_LAYOUT_6);
  EXPECT_FALSE(rig.cell(6).IsWindowVisible());
  rig.cell(4).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  rig.cell(4).SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return layout.Mode() == 1; }));
  EXPECT_EQ(layout.SelectedIndex(), 4);
  EXPECT_EQ(Edges(rig.CellRect(4)), Edges(RECT{0, 0, 800, 450}));
  EXPECT_FALSE(rig.cell(0).IsWindowVisible());
  rig.cell(4).SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return layout.Mode() == 3; }));
  EXPECT_EQ(Edges(rig.CellRect(4)), Edges(RECT{267, 300, 533, 449}));
  EXPECT_TRUE(rig.cell(0).IsWindowVisible());
  EXPECT_FALSE(rig.cell(6).IsWindowVisible());
}

TEST(LivePage, SelectedCameraAbilitiesEnableTheirButtons) {
  LivePageRig rig;
  rig.Open();
  CameraRecord camera;
  camera.PanTiltSupport = L"true";
  camera.ZoomSupport = L"TRUE";  // only lower case counts
  camera.FocusSupport = L"true";
  camera.AuxSupport = L"false";
  camera.PresetNo = L"3";
  const auto enabled = [&](UINT id) { return rig.page->Button(id)->IsWindowEnabled() != FALSE; };
  rig.page->SendMessage(WM_TILE_SELECTED, 0, reinterpret_cast<LPARAM>(&camera));
  EXPECT_TRUE(enabled(IDC_TILT_UP) && enabled(IDC_PAN_RIGHT));
  EXPECT_FALSE(enabled(IDC_ZOOM_IN));
  EXPECT_TRUE(enabled(IDC_FOCUS_FAR));
  EXPECT_FALSE(enabled(IDC_AUX_OUTPUT));
  EXPECT_TRUE(enabled(IDC_PRESET_GO));
  camera.PresetNo = L"0";
  rig.page->SendMessage(WM_TILE_SELECTED, 0, reinterpret_cast<LPARAM>(&camera));
  EXPECT_FALSE(enabled(IDC_PRESET_SET));
  rig.page->SendMessage(WM_TILE_SELECTED, 0, 0);  // an empty cell
  EXPECT_FALSE(enabled(IDC_TILT_UP) || enabled(IDC_FOCUS_FAR));
  EXPECT_TRUE(rig.page->SpeedSlider().IsWindowEnabled());
}

TEST(LivePage, FullScreenOnTheNearestMonitorAndBackWithEsc) {
  FakeMonitors monitors({FakeMonitors::At({0, 0, 1920, 1080}, L"A", true), FakeMonitors::At({1920, 0, 3840, 1080}, L"B")});
  LivePageRig rig;
  rig.Open();
  CLayoutDlg& layout = rig.layout();
  rig.Click(IDC_FULL_SCREEN);
  EXPECT_EQ(layout.GetParent(), nullptr);
  EXPECT_TRUE(layout.IsFullScreen());
  CRect screen;
  layout.GetWindowRect(screen);
  EXPECT_EQ(Edges(screen), Edges(RECT{0, 0, 1920, 1080}));
  EXPECT_EQ(Edges(rig.CellRect(15)), Edges(RECT{1440, 810, 1919, 1079}));

  // Enter does nothing; Esc in a cell puts the layout back into the page.
  MSG enter{rig.cell(3).GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(CWnd::WalkPreTranslate(&enter));
  EXPECT_TRUE(layout.IsFullScreen());
  MSG esc{rig.cell(3).GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(CWnd::WalkPreTranslate(&esc));
  EXPECT_FALSE(layout.IsFullScreen());
  EXPECT_EQ(layout.GetParent(), rig.page.get());
  EXPECT_TRUE(layout.IsWindowVisible());
  EXPECT_EQ(Edges(orvo::ui::RectInParent(&layout)), Edges(RECT{7, 60, 807, 510}));
  EXPECT_EQ(Edges(rig.CellRect(15)), Edges(RECT{600, 336, 799, 447}));
  // Esc and Enter on the page outside full screen change nothing: the page
  // takes them, so the main dialog's manager never sees them (where they
  // would close the player).
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    for (const HWND target : {rig.page->GetSafeHwnd(), rig.page->Button(IDC_SNAPSHOT)->GetSafeHwnd()}) {
      MSG message{target, WM_KEYDOWN, key, 0};
      EXPECT_TRUE(CWnd::WalkPreTranslate(&message)) << key;
    }
  }
  EXPECT_TRUE(rig.page->IsWindowVisible());
  EXPECT_FALSE(layout.IsFullScreen());
}

TEST(LivePage, PageButtonsPostToTheMainWindow) {
  LivePageRig rig;
  rig.Open();
  rig.Click(IDC_SHOW_PLAYBACK);
  EXPECT_TRUE(rig.main.WaitFor(WM_SHOW_PLAYBACK));
  rig.Click(IDC_MINIMIZE);
  EXPECT_TRUE(rig.main.WaitFor(WM_MINIMIZE_PLAYER));
  rig.page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(900, 590));  // the background
  ASSERT_TRUE(rig.main.WaitFor(WM_NCLBUTTONDOWN));
  EXPECT_EQ(rig.main.received().back().wParam, HTCAPTION);
  rig.Click(IDC_CLOSE_PLAYER);
  EXPECT_TRUE(rig.main.WaitFor(WM_CLOSE_PLAYER));
}

TEST(LivePage, TooltipGoesWhenThePointerLeavesItsButton) {
  LivePageRig rig;
  rig.Open();
  CHoverButton& play = *rig.page->Button(IDC_PLAY_TILE);
  // The pointer is over the button, as for a real move; the tooltip shows
  // only while it is.
  QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), QPointF(play.widget()->mapToGlobal(QPoint(5, 5))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(play.widget(), &over);
  play.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return orvo::ui::FireTimer(play.ToolTip().GetSafeHwnd(), 1); }));
  ASSERT_TRUE(play.ToolTip().IsTipShown());
  EXPECT_EQ(play.ToolTip().ShownText(), L"Start");
  // Straight onto the playback page, say: no move outside the button.
  play.PostMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !play.ToolTip().IsTipShown(); }));
}

TEST(LivePage, CellViewFollowsTheVideoFormatAndEventsRingTheAlarm) {
  LivePageRig rig;
  rig.Open();
  CameraRecord h264, mjpeg, other;
  h264.VideoFormat = L"H264";
  h264.DefaultResolution = L"Secondary";
  mjpeg.VideoFormat = L"Motion JPEG";
  other.VideoFormat = L"h264";  // compared as written
  CSiteDlg& cell = rig.cell(0);
  EXPECT_EQ(cell.CreateView(), 0);  // no record
  cell.m_pRecord = &h264;
  ASSERT_EQ(cell.CreateView(), 1);
  auto* view = dynamic_cast<CLiveviewWnd2*>(cell.View());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Profile(), L"secondary");
  EXPECT_EQ(view->Options(), 0x1Du);  // the page shows event icons
  EXPECT_EQ(view->GetDlgCtrlID(), 106);
  for (CameraRecord* record : {&mjpeg, &other}) {
    cell.m_pRecord = record;
    cell.CreateView();
    EXPECT_EQ(dynamic_cast<CLiveviewWnd2*>(cell.View()), nullptr);
    ASSERT_NE(cell.View(), nullptr);
  }
  EXPECT_EQ(CSiteDlg::OptionWord(0, 0), 0x0Du);
  EXPECT_EQ(CSiteDlg::OptionWord(1, 1), 0x1Fu);

  std::vector<std::vector<std::string>> played;
  orvo::sys::SetSoundStarterForTesting([&](const std::vector<std::string>& argv) {
    played.push_back(argv);
    return false;
  });
  rig.layout().ApplyCellSettings(1, 1, 0, 1, 1, 0, L"-alarm.wav");
  rig.cell(1).SendMessage(WM_CAMERA_EVENT, 0);  // no event: nothing
  EXPECT_TRUE(played.empty());
  rig.cell(1).SendMessage(WM_CAMERA_EVENT, EVENT_MOTION);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], (std::vector<std::string>{"aplay", "-q", "--", "-alarm.wav"}));
  rig.layout().ApplyCellSettings(1, 1, 0, 1, 1, 0, L"");  // no file: the event alone
  rig.cell(1).SendMessage(WM_CAMERA_EVENT, EVENT_MOTION);
  EXPECT_EQ(played.size(), 1u);
  orvo::sys::SetSoundStarterForTesting(nullptr);
}

}  // namespace
