#include <gtest/gtest.h>

#include "tests/player/liveview/liveview_wnd2_rig.h"

namespace {

using namespace orvo::test;

// A drag of 2 pixels does not zoom, 3 by 3 does (the rectangle normalised
// whatever the direction), the next click ends the zoom; a resize scales a
// shown zoom.
TEST(LiveviewWnd2Mouse, DraggedRectangleZoomsAndAClickEndsIt) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  auto renderer = rig.view->Renderer();
  const HWND view = rig.hwnd();

  DragMouse(view, {10, 10}, {12, 40});
  EXPECT_EQ(rig.view->ZoomState(), 0);
  EXPECT_EQ(renderer->OverlaySnapshot().zoomRect[0], -1);

  DragMouse(view, {43, 63}, {40, 60});
  EXPECT_EQ(rig.view->ZoomState(), 1);
  RenderOverlayState state = renderer->OverlaySnapshot();
  EXPECT_EQ(state.zoom, 1);
  EXPECT_EQ(std::vector<int>(state.zoomRect, state.zoomRect + 4), (std::vector<int>{40, 60, 43, 63}));

  // From 100 x 100: both sides, then the width alone, then the height alone
  // (the points scaled from the size before, so rounding stays).
  struct Resize {
    int cx, cy;
    std::vector<int> zoom;
  };
  for (const Resize& resize :
       {Resize{50, 50, {20, 30, 21, 31}}, Resize{100, 50, {40, 30, 42, 31}}, Resize{100, 100, {40, 60, 42, 62}}}) {
    rig.view->MoveWindow(0, 0, resize.cx, resize.cy);
    EXPECT_TRUE(PumpUntil([&] {
      const RenderOverlayState now = renderer->OverlaySnapshot();
      return std::vector<int>(now.zoomRect, now.zoomRect + 4) == resize.zoom;
    })) << resize.cx
        << " x " << resize.cy;
  }

  ::SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(rig.view->ZoomState(), 0);
  state = renderer->OverlaySnapshot();
  EXPECT_EQ(state.zoom, 0);
  EXPECT_EQ(state.zoomRect[0], -1);
  rig.Destroy();
}

// While the zoom rectangle is dragged its outline is inverted dots on the
// picture: each move takes the last outline away and draws the new one;
// the zoom that follows shows the picture without it.
TEST(LiveviewWnd2Mouse, TheDraggedZoomRectangleIsOutlined) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  rig.view->Stop();  // the last picture stays, no further one covers the outline
  rig.cell.MoveWindow(0, 0, 100, 100);
  rig.cell.ShowWindow(SW_SHOW);  // shown, so the view paints
  rig.view->UpdateWindow();
  const HWND view = rig.hwnd();
  const QImage before = rig.Surface();
  const auto inverted = [&](const QImage& now, int x, int y) {
    return (now.pixel(x, y) & 0xFFFFFF) == (~before.pixel(x, y) & 0xFFFFFF);
  };
  const auto unchanged = [&](const QImage& now, int x, int y) { return now.pixel(x, y) == before.pixel(x, y); };

  ::SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  ::SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 70));
  QImage picture = rig.Surface();
  // Every other pixel of the outline (20,20)-(60,70): (x + y) even.
  EXPECT_TRUE(inverted(picture, 30, 20));
  EXPECT_TRUE(unchanged(picture, 31, 20));
  EXPECT_TRUE(inverted(picture, 59, 61));
  EXPECT_TRUE(inverted(picture, 20, 40));
  EXPECT_TRUE(unchanged(picture, 40, 40)) << "inside stays as it was";
  picture.save(QString::fromUtf8(ORVO_TEST_OUTPUT_DIR "/h264-zoom-outline.png"));

  ::SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 50));
  picture = rig.Surface();
  EXPECT_TRUE(unchanged(picture, 59, 61)) << "the last outline is taken away";
  EXPECT_TRUE(inverted(picture, 39, 41));
  EXPECT_TRUE(inverted(picture, 30, 20));

  // The zoom shows the picture's part without the outline.
  ::SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(40, 50));
  EXPECT_EQ(rig.view->ZoomState(), 1);
  const auto noOutline = [](QRgb p) { return qRed(p) > 60 && qGreen(p) < 60 && qBlue(p) < 60; };
  EXPECT_TRUE(PumpUntil([&] {
    const QImage zoomed = rig.Surface();
    return noOutline(zoomed.pixel(39, 41)) && noOutline(zoomed.pixel(30, 20));
  }));
  rig.Destroy();
}

// The crossing line arrives in 1/65535 of the view and is kept in pixels.
TEST(LiveviewWnd2Mouse, CrossingLineIsKeptInPixelsAndGoesToTheRenderer) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  rig.view->ShowCrossingLine(0, 65535, 32768, 16384);
  POINT start{}, end{};
  rig.view->GetCrossingLine(&start, &end);
  EXPECT_EQ(start.x, 0);
  EXPECT_EQ(start.y, 99);
  EXPECT_EQ(end.x, 50);  // 32768 x 99 / 65535 + 0.5
  EXPECT_EQ(end.y, 25);
  const RenderOverlayState state = rig.view->Renderer()->OverlaySnapshot();
  EXPECT_EQ(std::vector<int>(state.countingLine, state.countingLine + 4), (std::vector<int>{0, 65535, 32768, 16384}));
  rig.Destroy();
}

}  // namespace
