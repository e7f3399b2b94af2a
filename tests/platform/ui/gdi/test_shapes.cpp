/*
 * Tests drawing on an in-memory canvas through the GDI-style dc: which object each selection
 * displaces, the exact pixels that rectangles and lines cover, how mix modes combine with the
 * picture, focus rectangles and solid fills. Each test builds a MemoryCanvas, selects pens and
 * brushes into its dc, draws, and reads the result back with GetPixel or with Count, which tallies
 * one colour over an end-exclusive region. The expected counts follow from GDI's rule that right
 * and bottom edges are left out.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/gdi/gdi_fixture.h"

using orvo::test::MemoryCanvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(GdiSelection, SelectObjectReturnsThePreviousObject) {
  MemoryCanvas canvas(4, 4);
  CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, kBlue);
  // The first selection hands back whatever pen the dc held before. The test keeps it and selects
  // it again at the end, and each later selection returns the pen it displaced.
  CPen* stock = canvas.dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(canvas.dc.SelectObject(&blue), &red);
  EXPECT_EQ(canvas.dc.SelectObject(stock), &blue);

  CBrush brush(kBlue);
  // Only the kind of the displaced brush is checked, because the dc's starting brush is not an
  // object this test made.
  CGdiObject* oldBrush = canvas.dc.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(oldBrush->Kind(), GdiKind::Brush);
  EXPECT_EQ(canvas.dc.SelectObject(&brush)->Kind(), GdiKind::Brush);

  CBitmap other;
  other.CreateCompatibleBitmap(&canvas.dc, 2, 2);
  // Selecting a bitmap replaces the canvas's own bitmap as the drawing target. Reading (3, 3) then
  // falls outside the 2 x 2 target and gives CLR_INVALID.
  EXPECT_EQ(canvas.dc.SelectObject(&other), &canvas.bitmap);
  EXPECT_EQ(canvas.dc.GetPixel(3, 3), CLR_INVALID) << "the 2 x 2 bitmap is the target now";
  EXPECT_EQ(canvas.dc.SelectObject(&canvas.bitmap), &other);
}

TEST(GdiSelection, DeletingASelectedPenLeavesTheDcDrawing) {
  MemoryCanvas canvas(8, 8);
  {
    // The pen is destroyed at the end of this block while it is still selected, yet the dc must go
    // on drawing with its red.
    CPen red(PS_SOLID, 1, kRed);
    canvas.dc.SelectObject(&red);
  }
  canvas.dc.MoveTo(0, 0);
  canvas.dc.LineTo(4, 0);
  EXPECT_EQ(canvas.dc.GetPixel(0, 0), kRed);
}

TEST(GdiShapes, RectangleExcludesRightAndBottomEdges) {
  MemoryCanvas canvas(12, 12);
  CPen pen(PS_SOLID, 1, kWhite);
  CBrush brush(kBlue);
  canvas.dc.SelectObject(&pen);
  canvas.dc.SelectObject(&brush);
  // The outline covers x 2..7 and y 2..6, so 2 rows of 6 and 2 columns of the 3 rows between them
  // make 18 white pixels. The brush fills the 4 x 3 interior.
  canvas.dc.Rectangle(2, 2, 8, 7);
  EXPECT_EQ(canvas.dc.GetPixel(2, 2), kWhite);
  EXPECT_EQ(canvas.dc.GetPixel(7, 6), kWhite) << "outline at right-1, bottom-1";
  EXPECT_EQ(canvas.dc.GetPixel(8, 6), kBlack);
  EXPECT_EQ(canvas.dc.GetPixel(7, 7), kBlack);
  EXPECT_EQ(canvas.Count(kBlue, 0, 0, 12, 12), 4 * 3) << "interior 3..6 x 3..5";
  EXPECT_EQ(canvas.Count(kWhite, 0, 0, 12, 12), 2 * 6 + 2 * 3);
}

TEST(GdiShapes, TwoPixelPenFrameCoversTheOuterBorder) {
  // The selected tile's frame: pen 2 pixels, no brush, rectangle (1, 1, W, H).
  MemoryCanvas canvas(20, 10);
  CPen pen(PS_SOLID, 2, kRed);
  canvas.dc.SelectObject(&pen);
  canvas.dc.SelectStockObject(NULL_BRUSH);
  // With a 2-pixel pen the frame is two pixels thick on every side: columns 0..1 and 18..19, rows
  // 0..1 and 8..9. On a 20 x 10 canvas it therefore covers the whole outer border.
  canvas.dc.Rectangle(1, 1, 20, 10);
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {19, 9}, {18, 8}, {10, 0}, {10, 9}, {0, 5}, {19, 5}})
    EXPECT_EQ(canvas.dc.GetPixel(x, y), kRed) << x << "," << y;
  // The region 2..17 x 2..7 is 16 x 6 = 96 pixels.
  EXPECT_EQ(canvas.Count(kBlack, 2, 2, 18, 8), 16 * 6) << "the inside is untouched";
}

TEST(GdiShapes, LineToLeavesTheEndPixel) {
  MemoryCanvas canvas(10, 10);
  CPen pen(PS_SOLID, 1, kWhite);
  canvas.dc.SelectObject(&pen);
  canvas.dc.MoveTo(1, 1);
  // LineTo stops short of its end point. The first line covers (1..5, 1), and the second covers
  // (6, 1..5).
  canvas.dc.LineTo(6, 1);
  canvas.dc.LineTo(6, 6);
  EXPECT_EQ(canvas.Count(kWhite, 0, 1, 10, 2), 6) << "1..5, and 6 where the second line starts";
  EXPECT_EQ(canvas.dc.GetPixel(6, 1), kWhite) << "start of the second line";
  EXPECT_EQ(canvas.dc.GetPixel(6, 6), kBlack);
  // Six pixels on row 1 plus four more down column 6 make 10 white pixels in all.
  EXPECT_EQ(canvas.Count(kWhite, 0, 0, 10, 10), 10);
}

TEST(GdiShapes, MixModesCombineWithThePicture) {
  struct Case {
    int rop2;
    COLORREF background, pen, expected;
  };
  // MERGEPEN ORs the pen into each channel, e.g. 0x10 | 0x01 = 0x11. MASKPEN ANDs it, e.g. 0xFF &
  // 0x0F = 0x0F. COPYPEN writes the pen's colour as it is.
  const Case cases[] = {
      {R2_MERGEPEN, RGB(0x10, 0x20, 0x30), RGB(0x01, 0x02, 0x03), RGB(0x11, 0x22, 0x33)},
      {R2_MASKPEN, RGB(0x30, 0xFF, 0x0F), RGB(0xF0, 0x0F, 0xFF), RGB(0x30, 0x0F, 0x0F)},
      {R2_COPYPEN, RGB(1, 2, 3), RGB(9, 8, 7), RGB(9, 8, 7)},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(8, 8, c.background);
    CPen pen(PS_SOLID, 1, c.pen);
    CBrush brush(c.pen);
    canvas.dc.SelectObject(&pen);
    canvas.dc.SelectObject(&brush);
    canvas.dc.SetROP2(c.rop2);
    canvas.dc.Rectangle(0, 0, 6, 6);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), c.expected) << "pen, mode " << c.rop2;
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), c.expected) << "brush, mode " << c.rop2;
    // (7, 7) lies outside the 6 x 6 rectangle, so it must keep the background colour.
    EXPECT_EQ(canvas.dc.GetPixel(7, 7), c.background);
  }
}

TEST(GdiShapes, StrokesCoverTheSamePixelsInEveryMixAndMixEachOnce) {
  // Copy mixes draw wide strokes straight, XOR gathers the pixels first:
  // both cover the same pixels, and white XORed onto black shows every
  // pixel that was mixed exactly once.
  struct Stroke {
    int x0, y0, x1, y1;
    bool rectangle;
  };
  // Some strokes run off the 40 x 40 canvas to exercise clipping. One line is vertical, and both
  // rectangles are drawn with no brush.
  const Stroke strokes[] = {
      {3, 4, 30, 17, false}, {30, 2, 5, 33, false}, {-5, 10, 45, 30, false}, {8, 8, 8, 30, false},
      {4, 5, 33, 28, true},  {-3, -3, 20, 44, true},
  };
  for (const Stroke& s : strokes)
    for (int width : {1, 2, 3}) {
      MemoryCanvas copied(40, 40), xored(40, 40);
      CPen pen(PS_SOLID, width, kWhite);
      for (MemoryCanvas* canvas : {&copied, &xored}) {
        canvas->dc.SelectObject(&pen);
        canvas->dc.SelectStockObject(NULL_BRUSH);
        // White XORed onto black gives white, but a pixel mixed twice turns black again. Any such
        // pixel would differ from the copied canvas.
        if (canvas == &xored) canvas->dc.SetROP2(R2_XORPEN);
        if (s.rectangle) {
          canvas->dc.Rectangle(s.x0, s.y0, s.x1, s.y1);
        } else {
          canvas->dc.MoveTo(s.x0, s.y0);
          canvas->dc.LineTo(s.x1, s.y1);
        }
      }
      // This keeps the comparison from passing trivially when a stroke draws nothing at all.
      EXPECT_GT(copied.Count(kWhite, 0, 0, 40, 40), 20);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
          ASSERT_EQ(copied.dc.GetPixel(x, y), xored.dc.GetPixel(x, y))
              << "stroke " << s.x0 << "," << s.y0 << " width " << width << " at " << x << "," << y;
    }
}

TEST(GdiShapes, FocusRectangleDrawnTwiceRestoresThePicture) {
  MemoryCanvas canvas(10, 10, RGB(10, 20, 30));
  const RECT r{1, 1, 9, 8};
  canvas.dc.DrawFocusRect(&r);
  // The focus rectangle XORs each dotted pixel with white: 10 ^ 255 = 245, 20 ^ 255 = 235 and 30 ^
  // 255 = 225.
  EXPECT_EQ(canvas.dc.GetPixel(1, 1), RGB(245, 235, 225));
  EXPECT_EQ(canvas.dc.GetPixel(2, 1), RGB(10, 20, 30)) << "dotted";
  canvas.dc.DrawFocusRect(&r);
  // The second call inverts the same dots back, so all 100 pixels hold the background again.
  EXPECT_EQ(canvas.Count(RGB(10, 20, 30), 0, 0, 10, 10), 100);
}

TEST(GdiShapes, FillSolidRectKeepsItsColourAsBackground) {
  MemoryCanvas canvas(5, 5);
  // The arguments are x, y, width and height, so a 2 x 2 block makes 4 blue pixels. The fill also
  // leaves blue as the dc's background colour.
  canvas.dc.FillSolidRect(1, 1, 2, 2, kBlue);
  EXPECT_EQ(canvas.Count(kBlue, 0, 0, 5, 5), 4);
  EXPECT_EQ(canvas.dc.GetBkColor(), kBlue);
  EXPECT_EQ(canvas.dc.GetPixel(-1, 0), CLR_INVALID);
}

}  // namespace
