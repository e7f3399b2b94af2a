// The export dialog's shadowed text: white over a black copy one pixel
// right and down, drawn without a background.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/playback/make_avi_dlg.h"
#include "tests/player/video/overlay_canvas.h"

namespace orvo::test {
namespace {

constexpr int kGrey = 100;

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};

// The pixels at least half covered by white text (`lighter`) or by black
// (else) over the grey: the glyphs' edges are smoothed.
Box BoxOf(const OverlayCanvas& canvas, bool lighter) {
  Box box;
  for (int y = 0; y < canvas.image->height(); ++y)
    for (int x = 0; x < canvas.image->width(); ++x) {
      const int green = qGreen(canvas.At(x, y));
      if (lighter ? green > kGrey + (255 - kGrey) / 2 : green < kGrey / 2) box.Add(x, y);
    }
  return box;
}

TEST(ExportDialogPaint, ShadowTextIsWhiteOverABlackCopyOnePixelRightAndDown) {
  OverlayCanvas canvas(200, 60, qRgb(kGrey, kGrey, kGrey));
  CMakeAviDlg::DrawShadowText(canvas.dc.get(), CPoint(20, 10), L"Saving 10:59");

  const Box white = BoxOf(canvas, true);
  const Box black = BoxOf(canvas, false);
  ASSERT_GE(white.right, 0) << "no white text";
  ASSERT_GE(black.right, 0) << "no shadow";
  // White from (x + 2, y) on; its shadow reaches one pixel further right
  // and down, where the white does not cover it.
  EXPECT_GE(white.left, 22);
  EXPECT_GE(white.top, 10);
  EXPECT_EQ(black.right, white.right + 1);
  EXPECT_EQ(black.bottom, white.bottom + 1);
  // A 16-pixel font.
  EXPECT_LE(white.bottom - white.top + 1, 16);
  EXPECT_GE(white.bottom - white.top + 1, 8);
  // No background: the grey shows between the letters.
  EXPECT_GT(canvas.Count(qRgb(kGrey, kGrey, kGrey), white.left, white.top, white.right + 1, white.bottom + 1), 0);
}

}  // namespace
}  // namespace orvo::test
