// Pixel-exact drawing on 32-bit pictures with the GDI mix modes: filled
// rectangles, pen strokes and single pixels. Every primitive mixes each
// pixel once, so mixes such as XOR stay exact (strokes in the modes where
// a second mix changes nothing may touch a pixel twice). Internal to the
// drawing code.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/wintypes.h"

namespace orvo::gdi {

// 0x00RRGGBB from a COLORREF (0x00BBGGRR).
inline QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// The mixed colour of a pen or brush `src` over `dst` (alpha forced opaque).
QRgb MixRop2(QRgb dst, QRgb src, int rop2);

void FillRectRop(QImage& image, const QRect& area, QRgb color, int rop2);

// True when mixing a colour into a pixel twice gives what mixing it once
// gives (every mode but NOT and XOR), so such strokes may touch a pixel
// more than once and need no gathering.
bool MixIsIdempotent(int rop2);

// Calls visit(x, y) for each point of the line from a to b, b itself only
// when includeEnd (Bresenham, every point once).
template <class Visit>
void ForEachLinePoint(QPoint a, QPoint b, bool includeEnd, Visit visit) {
  int x = a.x();
  int y = a.y();
  const int dx = std::abs(b.x() - x);
  const int dy = -std::abs(b.y() - y);
  const int sx = x < b.x() ? 1 : -1;
  const int sy = y < b.y() ? 1 : -1;
  int err = dx + dy;
  while (true) {
    if (x == b.x() && y == b.y()) {
      if (includeEnd) visit(x, y);
      return;
    }
    visit(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The pen's square of `width` pixels around (x, y): for width 2, columns
// and rows x-1..x.
inline QRect PenDot(int x, int y, int width) {
  const int w = std::max(width, 1);
  const int first = -(w / 2);
  return QRect(x + first, y + first, w, w);
}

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

// A pen stroke from a to b (b only when includeEnd) mixed once into every
// pixel it covers: straight into the picture for modes that allow touching
// a pixel twice, else gathered in a PixelMask first.
void StrokeLine(QImage& image, QPoint a, QPoint b, int width, bool includeEnd, QRgb color, int rop2);

}  // namespace orvo::gdi
