// A picture with a DC for the overlay tests, and bitmaps of one colour.
#pragma once

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "platform/ui/gdi/image_dc.h"
#include "player/video/parsers/iva_report.h"

namespace orvo::test {

struct OverlayCanvas {
  std::shared_ptr<QImage> image;
  std::unique_ptr<CImageDC> dc;
  RECT rect;

  OverlayCanvas(int width, int height, QRgb fill = qRgb(100, 100, 100))
      : image(std::make_shared<QImage>(width, height, QImage::Format_RGB32)), rect{0, 0, width, height} {
    image->fill(fill);
    dc = std::make_unique<CImageDC>(image);
  }
  QRgb At(int x, int y) const { return image->pixel(x, y) | 0xFF000000u; }
  // Pixels of one colour inside [x0, x1) x [y0, y1).
  int Count(QRgb color, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == (color | 0xFF000000u) ? 1 : 0;
    return n;
  }
};

// A picture whose every pixel differs from its neighbours, so a drawing
// blended at the wrong place or with the wrong weight shows.
inline OverlayCanvas Textured(int width, int height) {
  OverlayCanvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.image->setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
  return canvas;
}

// The largest difference of one colour channel between two pictures of
// one size.
inline int LargestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max(
          {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

// Pixels that differ between two pictures of one size.
inline int PixelsChanged(const QImage& drawn, const QImage& background) {
  int changed = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) changed += drawn.pixel(x, y) != background.pixel(x, y) ? 1 : 0;
  return changed;
}

// Blending a kept drawing over a picture may round a level differently
// from drawing in place, once per step drawn.
constexpr int kBlendTolerance = 2;

// A bitmap of one colour with a border of the key colour.
inline HBITMAP FramedBitmap(int width, int height, QRgb inside, QRgb border) {
  QImage art(width, height, QImage::Format_RGB32);
  art.fill(border);
  for (int y = 1; y < height - 1; ++y)
    for (int x = 1; x < width - 1; ++x) art.setPixel(x, y, inside);
  return CreateBitmapFromImage(art);
}

// An analytics object's box in 1/65535 of the picture, with its distance.
inline IvaObject AnalyticsBox(int left, int top, int width, int height, const wchar_t* distance = L"") {
  IvaObject o;
  o.bBoxLeftCol = left;
  o.bBoxTopCol = top;
  o.bBoxWidth = width;
  o.bBoxHeight = height;
  std::wcsncpy(o.distance, distance, 3);
  return o;
}

}  // namespace orvo::test
