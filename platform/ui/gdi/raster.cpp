/*
 * Mixes pixels, fills rectangles and strokes lines on 32-bit pictures by a mix mode. Strokes in
 * XOR or NOT gather their pixels into a PixelMask, which sorts and dedupes them before mixing.
 * Strokes in other modes write straight into the picture.
 */
#include "platform/ui/gdi/raster.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/gdi/gdi_constants.h"

namespace orvo::gdi {

QRgb MixRop2(QRgb dst, QRgb src, int rop2) {
  // Alpha is dropped before mixing and forced opaque after, so NOT cannot produce a transparent
  // pixel.
  const QRgb d = dst & 0x00FFFFFFu;
  const QRgb s = src & 0x00FFFFFFu;
  QRgb r;
  switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = d ^ s; break;
    case R2_MASKPEN: r = d & s; break;
    case R2_NOP: r = d; break;
    case R2_MERGEPEN: r = d | s; break;
    case R2_WHITE: r = 0x00FFFFFFu; break;
    case R2_COPYPEN:
    // Unknown modes act as copy.
    default: r = s; break;
  }
  return 0xFF000000u | (r & 0x00FFFFFFu);
}

bool MixIsIdempotent(int rop2) { return rop2 != R2_NOT && rop2 != R2_XORPEN; }

void FillRectRop(QImage& image, const QRect& area, QRgb color, int rop2) {
  const QRect clipped = area.intersected(image.rect());
  if (clipped.isEmpty()) return;
  // QRect's right() and bottom() are inclusive, hence the <= bounds.
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (rop2 == R2_COPYPEN) {
      // Copy ignores the old pixel, so the span is filled directly.
      std::fill(row + clipped.left(), row + clipped.right() + 1, 0xFF000000u | color);
    } else {
      for (int x = clipped.left(); x <= clipped.right(); ++x) row[x] = MixRop2(row[x], color, rop2);
    }
  }
}

void PixelMask::AddDot(int x, int y, int width) {
  if (width <= 1) {
    Add(x, y);
    return;
  }
  const QRect dot = PenDot(x, y, width);
  for (int py = dot.top(); py <= dot.bottom(); ++py)
    for (int px = dot.left(); px <= dot.right(); ++px) Add(px, py);
}

void PixelMask::AddLine(QPoint a, QPoint b, int width, bool includeEnd) {
  ForEachLinePoint(a, b, includeEnd, [&](int x, int y) { AddDot(x, y, width); });
}

void PixelMask::Normalise() {
  if (sorted_) return;
  auto less = [](const QPoint& p, const QPoint& q) { return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x(); };
  // Row-major order followed by unique() leaves one entry per pixel, which lets Apply mix each
  // pixel only once.
  std::sort(points_.begin(), points_.end(), less);
  points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
  sorted_ = true;
}

bool PixelMask::Contains(int x, int y) const {
  // Sorting is lazy, so even a const query sorts the points in place.
  auto& self = const_cast<PixelMask&>(*this);
  self.Normalise();
  auto less = [](const QPoint& p, const QPoint& q) { return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x(); };
  return std::binary_search(points_.begin(), points_.end(), QPoint(x, y), less);
}

void PixelMask::Apply(QImage& image, QRgb color, int rop2) {
  Normalise();
  const QRect bounds = image.rect();
  for (const QPoint& p : points_) {
    if (!bounds.contains(p)) continue;
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(p.y()));
    row[p.x()] = MixRop2(row[p.x()], color, rop2);
  }
}

void StrokeLine(QImage& image, QPoint a, QPoint b, int width, bool includeEnd, QRgb color, int rop2) {
  // Adjacent dots of a wide line overlap: with width 3, the dots at (0,0) and (1,0) both cover
  // (0,0), so a second XOR there would cancel the first; the mask mixes it only once.
  if (!MixIsIdempotent(rop2)) {
    PixelMask mask;
    mask.AddLine(a, b, width, includeEnd);
    mask.Apply(image, color, rop2);
    return;
  }
  const QRect bounds = image.rect();
  ForEachLinePoint(a, b, includeEnd, [&](int x, int y) {
    if (width <= 1) {
      if (!bounds.contains(x, y)) return;
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      row[x] = MixRop2(row[x], color, rop2);
    } else {
      FillRectRop(image, PenDot(x, y, width), color, rop2);
    }
  });
}

}  // namespace orvo::gdi
