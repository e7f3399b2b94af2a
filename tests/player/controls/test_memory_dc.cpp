#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "platform/ui/gdi/image_dc.h"
#include "platform/ui/gdi/window_dc.h"
#include "player/controls/memory_dc.h"
#include "tests/support/controls_fixture.h"

namespace orvo::test {
namespace {

constexpr COLORREF kRed = RGB(230, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 230);
constexpr COLORREF kTargetBackground = RGB(250, 240, 0);

QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Every pixel of its own colour, so a copy from the wrong place shows.
std::shared_ptr<QImage> Pattern(int width, int height) {
  auto picture = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture->setPixel(x, y, qRgb(x * 5, y * 7, 90));
  return picture;
}

int Mismatches(const QImage& got, const QImage& want) {
  int n = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) n += (got.pixel(x, y) & 0xFFFFFFu) != (want.pixel(x, y) & 0xFFFFFFu);
  return n;
}

struct Case {
  const char* name;
  POINT windowOrg;    // the target's origins
  POINT viewportOrg;
  bool wholeTarget;   // null rectangle: the target's clip box
  bool copyBackground;
};

// Drawing into the buffer uses the target's coordinates; the target sees
// nothing until the buffer goes, then exactly the rectangle changes: the
// drawing, and around it what was there (copy-background) or the target's
// background colour.
TEST(MemoryDc, DrawsInTheTargetsCoordinatesAndLandsInTheRectangle) {
  const Case cases[] = {
      {"fill, plain target", {0, 0}, {0, 0}, false, false},
      {"copy, plain target", {0, 0}, {0, 0}, false, true},
      {"copy, target with origins", {-3, 1}, {4, 2}, false, true},
      {"fill, whole target with origins", {-3, 1}, {4, 2}, true, false},
  };
  const CRect rect(10, 8, 30, 20);  // logical units of the target
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = Pattern(48, 32);
    const QImage original = picture->copy();
    CImageDC target(picture);
    target.SetWindowOrg(c.windowOrg);
    target.SetViewportOrg(c.viewportOrg);
    target.SetBkColor(kTargetBackground);
    const int dx = c.viewportOrg.x - c.windowOrg.x;
    const int dy = c.viewportOrg.y - c.windowOrg.y;
    CRect covered = rect;
    if (c.wholeTarget) target.GetClipBox(&covered);
    {
      CMemoryDC buffer(&target, c.wholeTarget ? nullptr : &rect, c.copyBackground);
      const COLORREF start = c.copyBackground ? target.GetPixel(covered.left, covered.top) : kTargetBackground;
      EXPECT_EQ(buffer.GetPixel(covered.left, covered.top), start);
      EXPECT_EQ(buffer.GetPixel(covered.left - 1, covered.top), CLR_INVALID) << "left of the buffer";
      EXPECT_EQ(buffer.GetPixel(covered.right, covered.bottom - 1), CLR_INVALID) << "right of the buffer";
      buffer.SetPixel(12, 9, kRed);
      buffer.FillSolidRect(26, 17, 3, 2, kBlue);
      EXPECT_EQ(*picture, original) << "the target changes only when the buffer goes";
    }
    QImage want = original;
    if (!c.copyBackground)
      for (int y = covered.top; y < covered.bottom; ++y)
        for (int x = covered.left; x < covered.right; ++x) want.setPixel(x + dx, y + dy, ToQRgb(kTargetBackground));
    want.setPixel(12 + dx, 9 + dy, ToQRgb(kRed));
    for (int y = 17; y < 19; ++y)
      for (int x = 26; x < 29; ++x) want.setPixel(x + dx, y + dy, ToQRgb(kBlue));
    EXPECT_EQ(Mismatches(*picture, want), 0);
    EXPECT_EQ(target.GetPixel(12, 9), kRed);
  }
}

// On a window the copied background is the parent's picture under the
// rectangle, found in the window's client coordinates even when its DC has
// origins of its own.
class MemoryDcOnAWindow : public ControlTest {};

TEST_F(MemoryDcOnAWindow, StartsFromTheParentUnderTheRectangle) {
  TestWindow child(L"Child", WS_CHILD | WS_VISIBLE, &parent, RECT{10, 20, 70, 50});
  {
    CClientDC own(&child);
    own.FillSolidRect(0, 0, 60, 30, kRed);  // the window's last picture
  }
  FillParent(kParentColour);
  {
    CClientDC parentDc(&parent);
    parentDc.SetPixel(10 + 14, 20 + 9, kBlue);  // under the child's (14, 9)
  }
  {
    CClientDC dc(&child);
    dc.SetViewportOrg(3, 2);  // logical (11, 7) is the client's (14, 9)
    const CRect rect(8, 4, 30, 20);
    CMemoryDC buffer(&dc, &rect, true);
    EXPECT_EQ(buffer.GetPixel(11, 7), kBlue);
    EXPECT_EQ(buffer.GetPixel(8, 4), kParentColour);
    buffer.SetPixel(20, 10, kThumbColour);
  }
  CClientDC check(&child);
  EXPECT_EQ(check.GetPixel(14, 9), kBlue);
  EXPECT_EQ(check.GetPixel(11, 6), kParentColour);  // the rectangle's corner
  EXPECT_EQ(check.GetPixel(23, 12), kThumbColour);
  EXPECT_EQ(check.GetPixel(10, 6), kRed) << "left of the rectangle";
  EXPECT_EQ(check.GetPixel(33, 21), kRed) << "past its bottom-right corner";
}

}  // namespace
}  // namespace orvo::test
