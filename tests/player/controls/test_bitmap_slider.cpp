#include <gtest/gtest.h>

#include "platform/ui/window/virtual_keys.h"
#include "player/controls/bitmap_slider.h"
#include "tests/support/controls_fixture.h"

namespace orvo::test {
namespace {

constexpr UINT kSliderId = 111;

class BitmapSliderTest : public ControlTest {
 protected:
  // The playback page's set-up: channel 115 wide, thumb 17, margins 3 and
  // 3, range 1 to 7 at 4; or the live page's: channel 148, range 1 to 100
  // at 50.
  void Make(bool live) {
    ASSERT_TRUE(slider.Create(L"", WS_VISIBLE | SS_NOTIFY, RECT{10, 20, 60, 40}, &parent, kSliderId));
    ASSERT_TRUE(slider.SetBitmapChannel(live ? kWideChannelBitmap : kChannelBitmap));
    ASSERT_TRUE(slider.SetBitmapThumb(kThumbBitmap));
    slider.SetDrawFocusRect(false);
    slider.SetMargin(3, 1, 3, 0);
    slider.SetRange(1, live ? 100 : 7);
    slider.SetPos(live ? 50 : 4);
  }
  void Mouse(UINT message, int x) { slider.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, 5)); }
  // (message, position) of every slider message the parent got.
  std::vector<std::pair<UINT, LPARAM>> Posted() {
    std::vector<std::pair<UINT, LPARAM>> out;
    for (const auto& m : Received({WM_BITMAPSLIDER_MOVING, WM_BITMAPSLIDER_MOVED})) {
      EXPECT_EQ(m.wParam, kSliderId);
      out.emplace_back(m.message, m.lParam);
    }
    return out;
  }

  CBitmapSlider slider;
};

using Moves = std::vector<std::pair<UINT, LPARAM>>;

TEST_F(BitmapSliderTest, PositionsMapToPixelsAndBackInBothSetUps) {
  Make(false);
  CRect client;
  slider.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 115);  // the window takes the channel's size
  EXPECT_EQ(client.Height(), 15);
  const std::pair<int, int> playback[] = {{1, 11}, {4, 57}, {7, 103}};
  for (auto [position, x] : playback) {
    EXPECT_EQ(slider.PositionToPixel(position), x) << position;
    EXPECT_EQ(slider.PixelToPosition(x), position) << x;
  }
  // Both ways truncate: position 2 is drawn at 11 + 15.33 -> 26, and 26
  // reads back as 1 + 15 / 92 x 6 = 1.98 -> 1.
  EXPECT_EQ(slider.PositionToPixel(2), 26);
  EXPECT_EQ(slider.PixelToPosition(26), 1);
  slider.DestroyWindow();

  Make(true);
  // span 148 - 6 - 17 = 125: 49 / 99 x 125 = 61.87 -> 61, plus 11.
  const std::pair<int, int> live[] = {{1, 11}, {50, 72}, {100, 136}};
  for (auto [position, x] : live) EXPECT_EQ(slider.PositionToPixel(position), x) << position;
  EXPECT_EQ(slider.PixelToPosition(72), 49);  // 1 + 61 / 125 x 99 = 49.3
  EXPECT_EQ(slider.GetPos(), 50);
}

TEST_F(BitmapSliderTest, DragFollowsPixelsKeepsTheOffsetAndStaysInTheChannel) {
  Make(false);
  Mouse(WM_LBUTTONDOWN, 60);  // on the thumb (centre 57): offset 3, no move
  Mouse(WM_MOUSEMOVE, 61);    // centre 58: still position 4, but the pixel moved
  Mouse(WM_MOUSEMOVE, 75);    // centre 72: (72 - 11) / 92 x 6 + 1 = 4.97 -> 4
  Mouse(WM_MOUSEMOVE, 80);    // centre 77 -> 5
  Mouse(WM_MOUSEMOVE, 500);   // clamped to centre 103 -> 7
  // Further past the end: clamped to 104 again, which is not position 7's
  // pixel 103 (the thumb's odd width), so posted again.
  Mouse(WM_MOUSEMOVE, 520);
  Mouse(WM_MOUSEMOVE, -40);   // clamped to centre 11 -> 1
  Mouse(WM_MOUSEMOVE, -60);   // further past the start: still 11, nothing
  Mouse(WM_LBUTTONUP, -40);
  EXPECT_EQ(Posted(), (Moves{{WM_BITMAPSLIDER_MOVING, 4},
                             {WM_BITMAPSLIDER_MOVING, 4},
                             {WM_BITMAPSLIDER_MOVING, 5},
                             {WM_BITMAPSLIDER_MOVING, 7},
                             {WM_BITMAPSLIDER_MOVING, 7},
                             {WM_BITMAPSLIDER_MOVING, 1},
                             {WM_BITMAPSLIDER_MOVED, 1}}));
  EXPECT_EQ(slider.GetPos(), 1);
}

TEST_F(BitmapSliderTest, PressAwayFromTheThumbJumpsAndReleaseAloneStillReports) {
  Make(false);
  Mouse(WM_LBUTTONUP, 30);  // no drag started here
  Mouse(WM_LBUTTONDOWN, 103);  // channel end: the centre jumps there
  Mouse(WM_MOUSEMOVE, 103);    // same pixel: nothing
  Mouse(WM_LBUTTONUP, 103);
  EXPECT_EQ(Posted(), (Moves{{WM_BITMAPSLIDER_MOVED, 4}, {WM_BITMAPSLIDER_MOVING, 7}, {WM_BITMAPSLIDER_MOVED, 7}}));
  Mouse(WM_MOUSEMOVE, 20);  // not dragging: ignored
  EXPECT_EQ(slider.GetPos(), 7);
}

TEST_F(BitmapSliderTest, KeysClampAndPostOnlyMoved) {
  Make(false);
  slider.SetPageSize(2);
  const struct {
    int from;
    UINT key;
    int to;
  } cases[] = {
      {4, VK_LEFT, 3}, {4, VK_UP, 3},   {4, VK_RIGHT, 5}, {4, VK_DOWN, 5}, {6, VK_NEXT, 7},
      {2, VK_PRIOR, 1}, {1, VK_HOME, 1}, {4, VK_END, 7},   {7, VK_RIGHT, 7},
  };
  Moves expected;
  for (const auto& c : cases) {
    slider.SetPos(c.from);
    slider.SendMessage(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(slider.GetPos(), c.to) << c.from << " key " << c.key;
    expected.emplace_back(WM_BITMAPSLIDER_MOVED, c.to);
  }
  slider.SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(Posted(), expected);
  MSG tab{slider.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0};
  MSG left{slider.GetSafeHwnd(), WM_KEYDOWN, VK_LEFT, 0};
  EXPECT_EQ(slider.SendMessage(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&left)), DLGC_WANTARROWS);
  EXPECT_NE(slider.SendMessage(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)), DLGC_WANTARROWS);
}

TEST_F(BitmapSliderTest, DisabledSliderIgnoresMouseAndKeys) {
  Make(false);
  slider.Enable(false);
  Mouse(WM_LBUTTONDOWN, 100);
  Mouse(WM_LBUTTONUP, 100);
  slider.SendMessage(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(slider.GetPos(), 4);
}

TEST_F(BitmapSliderTest, KeyColourShowsTheParentThroughChannelAndThumb) {
  Make(false);
  FillParent(kParentColour);
  const QImage shot = Paint(&slider);
  SaveScreenshot(shot, "bitmap_slider");
  // Thumb of position 4 spans x 49..65, rows 1..13; its own key colour is
  // its first row and column.
  EXPECT_EQ(PixelAt(shot, 57, 5), kThumbColour);
  EXPECT_EQ(PixelAt(shot, 49, 3), kParentColour);  // thumb key over channel key
  EXPECT_EQ(PixelAt(shot, 49, 7), kChannelColour);  // thumb key over the channel band
  EXPECT_EQ(PixelAt(shot, 20, 7), kChannelColour);
  EXPECT_EQ(PixelAt(shot, 20, 2), kParentColour);  // channel key
  EXPECT_EQ(PixelAt(shot, 57, 0), kParentColour);  // above the thumb (top margin 1)

  // Moving the thumb leaves no trace of it at the old place.
  slider.SetPos(7);
  const QImage moved = Paint(&slider);
  EXPECT_EQ(PixelAt(moved, 57, 5), kParentColour);
  EXPECT_EQ(PixelAt(moved, 57, 7), kChannelColour);
  EXPECT_EQ(PixelAt(moved, 103, 5), kThumbColour);
}

}  // namespace
}  // namespace orvo::test
