// Pixel-exact drawing on 32-bit pictures with the GDI mix modes: filled
// rectangles, pen strokes and single pixels. Every primitive touches each
// pixel once, so mixes such as XOR and merge stay exact. Internal to the
// drawing code.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

#include "platform/base/wintypes.h"

namespace orvo::gdi {

// 0x00RRGGBB from a COLORREF (0x00BBGGRR).
inline QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// The mixed colour of a pen or brush `src` over `dst` (alpha forced opaque).
QRgb MixRop2(QRgb dst, QRgb src, int rop2);

void FillRectRop(QImage& image, const QRect& area, QRgb color, int rop2);

// A set of pixels gathered before one mix is applied to each.
class PixelMask {
 public:
  void Add(int x, int y) {
    points_.push_back(QPoint(x, y));
    sorted_ = false;
  }
  // A square of `width` pixels around (x, y): for width 2, columns x-1..x.
  void AddDot(int x, int y, int width);
  // The pixels of a line from a to b; b itself only when includeEnd.
  void AddLine(QPoint a, QPoint b, int width, bool includeEnd);
  bool Contains(int x, int y) const;
  // Applies the mix once to every distinct pixel inside the picture.
  void Apply(QImage& image, QRgb color, int rop2);
  void Clear() { points_.clear(); }

 private:
  void Normalise();
  std::vector<QPoint> points_;
  bool sorted_ = false;
};

}  // namespace orvo::gdi
