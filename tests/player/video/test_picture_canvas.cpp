#include <gtest/gtest.h>

#include "player/video/picture_canvas.h"

namespace {

// The canvas keeps its bitmap, and what was drawn into it, while the size
// stays; a new size gives a new black bitmap of that size.
TEST(PictureCanvas, KeepsTheBitmapUntilTheSizeChanges) {
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  PictureCanvas canvas;
  EXPECT_EQ(canvas.Bitmap(), nullptr);
  CDC& dc = canvas.Prepare(&screen, 4, 3);
  dc.SetPixel(3, 2, RGB(200, 100, 50));
  const HBITMAP first = canvas.Bitmap();
  ASSERT_NE(first, nullptr);

  EXPECT_EQ(&canvas.Prepare(&screen, 4, 3), &dc);
  EXPECT_EQ(canvas.Bitmap(), first);
  EXPECT_EQ(dc.GetPixel(3, 2), RGB(200, 100, 50));

  CDC& resized = canvas.Prepare(&screen, 6, 5);
  BITMAP info{};
  ASSERT_TRUE(GetObject(canvas.Bitmap(), sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 5);
  EXPECT_EQ(resized.GetPixel(3, 2), RGB(0, 0, 0));
  EXPECT_EQ(resized.GetPixel(5, 4), RGB(0, 0, 0));
  EXPECT_EQ(resized.GetPixel(6, 4), CLR_INVALID);  // drawing goes to the new bitmap
}

}  // namespace
