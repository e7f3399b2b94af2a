/*
 * Checks the drawing layer's transfers between device contexts: plain and stretched copies, the
 * SRCPAINT and SRCAND raster operations, key-colour transparency and constant-alpha blending. It
 * also checks bitmaps and icons made from QImages, and the mask technique a slider uses to draw
 * its thumb. Most tests draw into MemoryCanvas bitmaps and read the result back with GetPixel; the
 * icon test draws onto a CImageDC over a shared QImage. Each test builds its own canvases, so the
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/gdi/image_dc.h"
#include "platform/ui/window/icon_image.h"
#include "tests/platform/ui/gdi/gdi_fixture.h"

using orvo::test::MemoryCanvas;

namespace {

TEST(GdiBlit, BitBltCopiesAndClips) {
  MemoryCanvas src(4, 4, RGB(1, 2, 3));
  src.dc.SetPixel(3, 3, RGB(200, 0, 0));
  MemoryCanvas dst(6, 6);
  // The 4 by 4 target at (4,4) on a 6-pixel canvas is clipped to x and y 4..5; source (2,2) lands
  // on (4,4) and source (3,3) on (5,5).
  EXPECT_TRUE(dst.dc.BitBlt(4, 4, 4, 4, &src.dc, 2, 2, SRCCOPY));
  EXPECT_EQ(dst.dc.GetPixel(4, 4), RGB(1, 2, 3));
  EXPECT_EQ(dst.dc.GetPixel(5, 5), RGB(200, 0, 0));
  // Outside the target the black fill is untouched.
  EXPECT_EQ(dst.dc.GetPixel(3, 3), RGB(0, 0, 0));
}

TEST(GdiBlit, StretchBltPicksTheNearestPixel) {
  MemoryCanvas src(2, 1);
  src.dc.SetPixel(0, 0, RGB(255, 0, 0));
  src.dc.SetPixel(1, 0, RGB(0, 255, 0));
  MemoryCanvas dst(8, 2);
  // COLORONCOLOR repeats or drops pixels instead of mixing them, so each output pixel takes
  // exactly one source colour.
  dst.dc.SetStretchBltMode(COLORONCOLOR);
  dst.dc.StretchBlt(0, 0, 8, 2, &src.dc, 0, 0, 2, 1, SRCCOPY);
  // Stretching 2 by 1 to 8 by 2 makes each source pixel a 4 by 2 block: 8 red pixels on the left
  // and 8 green on the right.
  EXPECT_EQ(dst.Count(RGB(255, 0, 0), 0, 0, 4, 2), 8);
  EXPECT_EQ(dst.Count(RGB(0, 255, 0), 4, 0, 8, 2), 8);
}

// A plain copy takes the pixels the mixing transfer takes: SRCPAINT onto
// black mixes each source pixel into nothing, so both must give the same
// picture for shrinking, enlarging, offset and clipped transfers.
TEST(GdiBlit, StretchedCopiesMatchTheMixingTransfer) {
  struct Case {
    // The destination rectangle, then the source rectangle.
    int x, y, width, height, srcX, srcY, srcWidth, srcHeight;
  } cases[] = {
      {0, 0, 12, 9, 0, 0, 16, 12},    // shrink by 3/4, the playback view's stretch
      {0, 0, 23, 17, 0, 0, 16, 12},   // enlarge by odd factors
      {3, 2, 8, 6, 5, 4, 9, 7},       // offset on both sides
      {-4, 5, 30, 12, 0, 0, 16, 12},  // partly outside the destination
      {0, 0, 20, 15, 10, 6, 12, 12},  // source rectangle past the picture's edge
  };
  orvo::test::MemoryCanvas src(16, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) src.dc.SetPixel(x, y, RGB(x * 15, y * 20, (x * 7 + y * 11) % 256));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    // Both start black, the MemoryCanvas default, which is what makes SRCPAINT act as a copy.
    orvo::test::MemoryCanvas copied(24, 18), mixed(24, 18);
    for (auto* canvas : {&copied, &mixed}) canvas->dc.SetStretchBltMode(COLORONCOLOR);
    ASSERT_TRUE(
        copied.dc.StretchBlt(c.x, c.y, c.width, c.height, &src.dc, c.srcX, c.srcY, c.srcWidth, c.srcHeight, SRCCOPY));
    ASSERT_TRUE(
        mixed.dc.StretchBlt(c.x, c.y, c.width, c.height, &src.dc, c.srcX, c.srcY, c.srcWidth, c.srcHeight, SRCPAINT));
    // Every pixel is compared, including those the transfer must leave alone.
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 24; ++x) ASSERT_EQ(copied.dc.GetPixel(x, y), mixed.dc.GetPixel(x, y)) << x << "," << y;
  }
}

TEST(GdiBlit, TransparentBltSkipsTheKeyColour) {
  const COLORREF key = RGB(146, 146, 146);
  // Every pixel but the middle one is the key.
  MemoryCanvas icon(3, 1, key);
  icon.dc.SetPixel(1, 0, RGB(0, 0, 255));
  MemoryCanvas dst(3, 1, RGB(9, 9, 9));
  // Pixels equal to key are skipped, so both ends keep the destination's colour.
  dst.dc.TransparentBlt(0, 0, 3, 1, &icon.dc, 0, 0, 3, 1, key);
  EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(dst.dc.GetPixel(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(dst.dc.GetPixel(2, 0), RGB(9, 9, 9));
}

TEST(GdiBlit, ConstantAlphaBlendDarkens) {
  MemoryCanvas black(2, 2, RGB(0, 0, 0));
  MemoryCanvas dst(4, 4, RGB(200, 100, 255));
  BLENDFUNCTION blend;
  // 80 of 255 is the source weight: each channel becomes dst * (255 - 80) / 255, and the black
  // source adds nothing.
  blend.SourceConstantAlpha = 80;
  ASSERT_TRUE(dst.dc.AlphaBlend(1, 1, 2, 2, &black.dc, 0, 0, 2, 2, blend));
  // 200 * 175 / 255 = 137.25, 100 -> 68.6, 255 -> 175
  EXPECT_EQ(dst.dc.GetPixel(1, 1), RGB(137, 69, 175));
  // Pixels outside the 2 by 2 target at (1,1) keep the fill.
  EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(200, 100, 255));
  EXPECT_EQ(dst.dc.GetPixel(3, 3), RGB(200, 100, 255));
}

TEST(GdiBlit, BitmapsFromPicturesReportTheirSizeAndDraw) {
  QImage picture(5, 3, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  // The test owns this handle and frees it with DeleteObject at the end.
  HBITMAP handle = CreateBitmapFromImage(picture);
  BITMAP info;
  ASSERT_EQ(GetObject(handle, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  // Selecting the bitmap lets GetPixel read its pixels; the old bitmap is put back before this one
  // is deleted.
  HBITMAP old = mem.SelectObject(handle);
  EXPECT_EQ(mem.GetPixel(4, 2), RGB(10, 20, 30));
  mem.SelectObject(old);
  DeleteObject(handle);
}

TEST(GdiBlit, DrawIconBlendsByAlpha) {
  QImage art(2, 1, QImage::Format_ARGB32);
  art.setPixel(0, 0, qRgba(255, 0, 0, 255));
  // A fully transparent pixel, which must leave the green background showing.
  art.setPixel(1, 0, qRgba(0, 0, 0, 0));
  HICON icon = orvo::ui::CreateIconFromImage(art);
  auto picture = std::make_shared<QImage>(3, 1, QImage::Format_RGB32);
  picture->fill(qRgb(0, 255, 0));
  // CImageDC draws straight into the shared picture.
  CImageDC dc(picture);
  EXPECT_TRUE(dc.DrawIcon(0, 0, icon));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 255, 0)) << "transparent icon pixel";
}

// A picture drawn through a mask made from its key colour, as a slider
// draws its thumb: the key pixels leave the background as it was.
TEST(GdiBlit, AMaskFromTheKeyColourDrawsAPictureTransparently) {
  const COLORREF key = RGB(255, 0, 255), ink = RGB(20, 120, 200), background = RGB(90, 90, 90);
  orvo::test::MemoryCanvas picture(4, 1, key);
  picture.dc.SetPixel(1, 0, ink);
  // Differs from the key by one blue step, to show that only an exact match counts as the key.
  picture.dc.SetPixel(2, 0, RGB(255, 0, 254));  // near the key is not the key

  CDC maskDc;
  maskDc.CreateCompatibleDC(nullptr);
  CBitmap mask;
  // One plane with one bit per pixel and no initial bits makes a monochrome mask.
  ASSERT_TRUE(mask.CreateBitmap(4, 1, 1, 1, nullptr));
  BITMAP info;
  mask.GetBitmap(&info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  CBitmap* previous = maskDc.SelectObject(&mask);
  // In a colour-to-monochrome copy, source pixels equal to the background colour become 1 (white)
  // and all others become 0.
  picture.dc.SetBkColor(key);
  ASSERT_TRUE(maskDc.BitBlt(0, 0, 4, 1, &picture.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(maskDc.GetPixel(0, 0), RGB(255, 255, 255)) << "the key becomes 1";
  EXPECT_EQ(maskDc.GetPixel(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(maskDc.GetPixel(2, 0), RGB(0, 0, 0));

  // The key pixels of the picture turn black.
  picture.dc.SetTextColor(RGB(255, 255, 255));
  // With white text and a black background, the mask's 1s become black and its 0s white, so SRCAND
  // clears the key pixels and keeps the rest.
  picture.dc.SetBkColor(RGB(0, 0, 0));
  ASSERT_TRUE(picture.dc.BitBlt(0, 0, 4, 1, &maskDc, 0, 0, SRCAND));
  EXPECT_EQ(picture.dc.GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(picture.dc.GetPixel(1, 0), ink);

  orvo::test::MemoryCanvas screen(4, 1, background);
  screen.dc.SetTextColor(RGB(0, 0, 0));
  screen.dc.SetBkColor(RGB(255, 255, 255));
  // With the colours reversed, the mask's 1s become white and keep the background, while its 0s
  // become black and clear where the picture will go.
  ASSERT_TRUE(screen.dc.BitBlt(0, 0, 4, 1, &maskDc, 0, 0, SRCAND));
  // OR-ing in the picture lays its ink on the cleared pixels and adds nothing where its key pixels
  // are now black.
  ASSERT_TRUE(screen.dc.BitBlt(0, 0, 4, 1, &picture.dc, 0, 0, SRCPAINT));
  EXPECT_EQ(screen.dc.GetPixel(0, 0), background);
  EXPECT_EQ(screen.dc.GetPixel(1, 0), ink);
  EXPECT_EQ(screen.dc.GetPixel(2, 0), RGB(255, 0, 254));
  EXPECT_EQ(screen.dc.GetPixel(3, 0), background);
  // Puts the mask DC's original bitmap back before mask and maskDc go out of scope.
  maskDc.SelectObject(previous);
}

}  // namespace
