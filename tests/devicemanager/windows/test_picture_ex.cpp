// The animated picture: frames follow their delays and disposal methods on
// the window's own timer; a single picture is drawn once with no timer.
#include <gtest/gtest.h>

#include <cstring>

#include "devicemanager/resources/loading_gif.h"
#include "devicemanager/windows/picture_ex.h"
#include "platform/ui/window/timers.h"
#include "rigs/test_window.h"

using orvo::devmgr::EncodeGif;
using orvo::devmgr::GifPicture;

namespace {

// Two 4 x 4 frames: red, then green; white behind them.
GifPicture TwoFrames(int delay, int disposal) {
  GifPicture picture;
  picture.width = picture.height = 4;
  picture.palette = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0};
  picture.palette.resize(12);
  picture.frames = {std::vector<std::uint8_t>(16, 1), std::vector<std::uint8_t>(16, 2)};
  picture.delay = delay;
  picture.disposal = disposal;
  return picture;
}

struct Loaded {
  explicit Loaded(const std::vector<std::uint8_t>& bytes) {
    parent.MoveWindow(0, 0, 100, 100);
    picture.Create(L"", SS_BITMAP, CRect(0, 0, 10, 10), &parent, 326);
    block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    loaded = picture.LoadFromMemory(block, static_cast<DWORD>(bytes.size()));
  }
  ~Loaded() { GlobalFree(block); }
  orvo::test::TestWindow parent;
  CPictureEx picture;
  HGLOBAL block = nullptr;
  BOOL loaded = FALSE;
};

}  // namespace

TEST(PictureEx, FramesFollowTheirDelaysOnTheWindowsTimer) {
  struct Case {
    int delay;
    UINT period;
  };
  for (const Case c : {Case{3, 100}, Case{5, 50}, Case{20, 200}}) {
    SCOPED_TRACE(c.delay);
    Loaded gif(EncodeGif(TwoFrames(c.delay, 1)));
    ASSERT_TRUE(gif.loaded);
    EXPECT_EQ(gif.picture.FrameCount(), 2u);
    ASSERT_TRUE(gif.picture.Play());
    EXPECT_EQ(gif.picture.BufferPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(orvo::ui::TimerPeriod(gif.picture.GetSafeHwnd(), CPictureEx::kAnimationTimer), c.period);
    ASSERT_TRUE(orvo::ui::FireTimer(gif.picture.GetSafeHwnd(), CPictureEx::kAnimationTimer));
    EXPECT_EQ(gif.picture.CurrentFrame(), 1);
    EXPECT_EQ(gif.picture.BufferPixel(1, 1), RGB(0, 255, 0));
    // After the last frame the first comes again.
    ASSERT_TRUE(orvo::ui::FireTimer(gif.picture.GetSafeHwnd(), CPictureEx::kAnimationTimer));
    EXPECT_EQ(gif.picture.CurrentFrame(), 0);
    gif.picture.StopAnimation();
    EXPECT_FALSE(orvo::ui::TimerPeriod(gif.picture.GetSafeHwnd(), CPictureEx::kAnimationTimer).has_value());
  }
}

TEST(PictureEx, DisposalDecidesWhatShowsThroughTheNextFrame) {
  // The second frame is transparent on its left half: what shows there is
  // the first frame (disposal 1, left in place) or the background
  // (disposal 2, its area cleared).
  for (const auto& [disposal, through] : {std::pair{1, RGB(255, 0, 0)}, std::pair{2, RGB(240, 240, 240)}}) {
    SCOPED_TRACE(disposal);
    GifPicture picture = TwoFrames(10, disposal);
    picture.transparentIndex = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 2; ++x) picture.frames[1][static_cast<std::size_t>(y * 4 + x)] = 0;
    Loaded gif(EncodeGif(picture));
    ASSERT_TRUE(gif.picture.Play());
    ASSERT_TRUE(orvo::ui::FireTimer(gif.picture.GetSafeHwnd(), CPictureEx::kAnimationTimer));
    EXPECT_EQ(gif.picture.BufferPixel(0, 1), through);
    EXPECT_EQ(gif.picture.BufferPixel(3, 1), RGB(0, 255, 0));
  }
}

TEST(PictureEx, ASingleFrameIsDrawnOnceWithoutATimer) {
  GifPicture picture = TwoFrames(10, 1);
  picture.frames.resize(1);
  Loaded gif(EncodeGif(picture));
  ASSERT_TRUE(gif.loaded);
  ASSERT_TRUE(gif.picture.Play());
  EXPECT_EQ(gif.picture.BufferPixel(2, 2), RGB(255, 0, 0));
  EXPECT_FALSE(orvo::ui::TimerPeriod(gif.picture.GetSafeHwnd(), CPictureEx::kAnimationTimer).has_value());
  // Data that is no picture does not load.
  Loaded junk(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0});
  EXPECT_FALSE(junk.loaded);
}
