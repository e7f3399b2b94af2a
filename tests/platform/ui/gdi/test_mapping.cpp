#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/gdi/image_dc.h"
#include "platform/ui/window/icon_image.h"

namespace {

COLORREF At(const QImage& picture, int x, int y) {
  const QRgb p = picture.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

int CountOf(const QImage& picture, COLORREF colour) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += At(picture, x, y) == colour ? 1 : 0;
  return n;
}

std::shared_ptr<QImage> Picture(int width, int height) {
  auto picture = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  picture->fill(qRgb(0, 0, 0));
  return picture;
}

struct Origins {
  POINT window;
  POINT viewport;
};

// A drawing call made at the logical point (x, y) whose top-left pixel
// must land on the picture at `device`, in `colour` on `pixels` pixels of
// the picture (0: the size depends on the font).
struct Draw {
  const char* name;
  POINT device;
  COLORREF colour;
  int pixels;
  std::function<void(CDC& dc, int x, int y, COLORREF colour)> draw;
};

// Every drawing call, and both ends of every transfer, lands where the
// origins say: device = logical - window origin + viewport origin. Each
// call is checked on the picture itself and read back with GetPixel.
TEST(GdiMapping, DrawingCallsAndTransfersLandWhereTheOriginsSay) {
  // The transfers' source: four colours in a row, at logical (39, 30)..
  // (42, 30) of a DC whose origins differ from the destination's.
  const COLORREF sources[4] = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200), RGB(200, 200, 10)};
  auto sourcePicture = Picture(4, 1);
  for (int i = 0; i < 4; ++i) sourcePicture->setPixel(i, 0, qRgb(GetRValue(sources[i]), GetGValue(sources[i]),
                                                                  GetBValue(sources[i])));
  CImageDC src(sourcePicture);
  src.SetWindowOrg(40, 30);
  src.SetViewportOrg(1, 0);
  QImage art(1, 1, QImage::Format_ARGB32);
  art.setPixel(0, 0, qRgba(90, 60, 30, 255));
  const HICON icon = orvo::ui::CreateIconFromImage(art);

  const std::vector<Draw> draws = {
      {"FillSolidRect", {2, 2}, RGB(1, 50, 90), 4,
       [](CDC& dc, int x, int y, COLORREF c) { dc.FillSolidRect(x, y, 2, 2, c); }},
      {"FillRect", {8, 2}, RGB(2, 60, 90), 3,
       [](CDC& dc, int x, int y, COLORREF c) {
         CBrush brush(c);
         const RECT r{x, y, x + 3, y + 1};
         dc.FillRect(&r, &brush);
       }},
      {"Rectangle", {14, 2}, RGB(3, 70, 90), 8,
       [](CDC& dc, int x, int y, COLORREF c) {
         CPen pen(PS_SOLID, 1, c);
         CPen* oldPen = dc.SelectObject(&pen);
         CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
         dc.Rectangle(x, y, x + 3, y + 3);
         dc.SelectObject(oldPen);
         dc.SelectObject(oldBrush);
       }},
      {"MoveTo/LineTo", {20, 2}, RGB(4, 80, 90), 3,
       [](CDC& dc, int x, int y, COLORREF c) {
         CPen pen(PS_SOLID, 1, c);
         CPen* old = dc.SelectObject(&pen);
         dc.MoveTo(x, y);
         dc.LineTo(x + 3, y);
         dc.SelectObject(old);
       }},
      {"SetPixel", {26, 2}, RGB(5, 90, 90), 1, [](CDC& dc, int x, int y, COLORREF c) { dc.SetPixel(x, y, c); }},
      // XOR over black: every other pixel of the outline, even x + y on the
      // picture, turns white.
      {"DrawFocusRect", {30, 2}, RGB(255, 255, 255), 6,
       [](CDC& dc, int x, int y, COLORREF) {
         const RECT r{x, y, x + 4, y + 4};
         dc.DrawFocusRect(&r);
       }},
      // A space in opaque mode shows only its background box.
      {"TextOut", {36, 2}, RGB(6, 100, 90), 0,
       [](CDC& dc, int x, int y, COLORREF c) {
         dc.SetBkColor(c);
         dc.TextOut(x, y, CString(L" "));
       }},
      {"DrawText", {44, 2}, RGB(7, 110, 90), 0,
       [](CDC& dc, int x, int y, COLORREF c) {
         dc.SetBkColor(c);
         RECT r{x, y, x + 10, y + 20};
         dc.DrawText(CString(L" "), &r, DT_SINGLELINE | DT_NOPREFIX);
       }},
      {"BitBlt", {2, 22}, sources[0], 1,
       [&src](CDC& dc, int x, int y, COLORREF) { dc.BitBlt(x, y, 1, 1, &src, 39, 30, SRCCOPY); }},
      {"StretchBlt", {8, 22}, sources[1], 4,
       [&src](CDC& dc, int x, int y, COLORREF) { dc.StretchBlt(x, y, 2, 2, &src, 40, 30, 1, 1, SRCCOPY); }},
      {"TransparentBlt", {14, 22}, sources[2], 1,
       [&src](CDC& dc, int x, int y, COLORREF) {
         dc.TransparentBlt(x, y, 1, 1, &src, 41, 30, 1, 1, RGB(0, 0, 0));
       }},
      {"AlphaBlend", {20, 22}, sources[3], 1,
       [&src](CDC& dc, int x, int y, COLORREF) {
         BLENDFUNCTION opaque;
         opaque.SourceConstantAlpha = 255;
         dc.AlphaBlend(x, y, 1, 1, &src, 42, 30, 1, 1, opaque);
       }},
      {"DrawIcon", {26, 22}, RGB(90, 60, 30), 1, [icon](CDC& dc, int x, int y, COLORREF) { dc.DrawIcon(x, y, icon); }},
  };

  // Window origin alone, viewport origin alone, both with opposite signs.
  const Origins cases[] = {
      {{0, 0}, {0, 0}}, {{10, 5}, {0, 0}}, {{0, 0}, {3, 7}}, {{-6, 4}, {2, 3}}};
  for (const Origins& origins : cases) {
    SCOPED_TRACE(testing::Message() << "window origin (" << origins.window.x << ", " << origins.window.y
                                    << "), viewport origin (" << origins.viewport.x << ", " << origins.viewport.y
                                    << ")");
    auto picture = Picture(64, 40);
    CImageDC dc(picture);
    dc.SetWindowOrg(origins.window);
    dc.SetViewportOrg(origins.viewport);
    const int dx = origins.viewport.x - origins.window.x;
    const int dy = origins.viewport.y - origins.window.y;
    for (const Draw& d : draws) {
      SCOPED_TRACE(d.name);
      const int x = d.device.x - dx;
      const int y = d.device.y - dy;
      d.draw(dc, x, y, d.colour);
      EXPECT_EQ(At(*picture, d.device.x, d.device.y), d.colour);
      EXPECT_NE(At(*picture, d.device.x - 1, d.device.y), d.colour);
      EXPECT_NE(At(*picture, d.device.x, d.device.y - 1), d.colour);
      if (d.pixels) {
        EXPECT_EQ(CountOf(*picture, d.colour), d.pixels);
      }
      EXPECT_EQ(dc.GetPixel(x, y), d.colour);
    }

    // The conversions agree with the drawing and undo each other.
    POINT points[2] = {{5, 6}, {-20, 9}};
    dc.LPtoDP(points, 2);
    EXPECT_EQ(points[0].x, 5 + dx);
    EXPECT_EQ(points[0].y, 6 + dy);
    EXPECT_EQ(points[1].x, -20 + dx);
    dc.DPtoLP(points, 2);
    EXPECT_EQ(points[1].x, -20);
    EXPECT_EQ(points[1].y, 9);
    RECT r{1, 2, 30, 40};
    dc.LPtoDP(&r);
    EXPECT_EQ(r.left, 1 + dx);
    EXPECT_EQ(r.bottom, 40 + dy);
    dc.DPtoLP(&r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);

    // The clip box is the whole picture in logical units.
    RECT box{};
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.left, -dx);
    EXPECT_EQ(box.top, -dy);
    EXPECT_EQ(box.right, 64 - dx);
    EXPECT_EQ(box.bottom, 40 - dy);
  }
}

}  // namespace
