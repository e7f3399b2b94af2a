/*
 * Copies a rectangle of one picture into another with nearest-pixel scaling. Colours are converted
 * when exactly one side is monochrome, then combined by one of four raster operations.
 */
#include "platform/ui/gdi/raster_ops.h"

#include <vector>

#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/raster.h"

namespace orvo::gdi {

namespace {

constexpr QRgb kWhite = 0x00FFFFFFu;
constexpr QRgb kBlack = 0x00000000u;

QRgb Convert(QRgb s, const BlitFormats& f) {
  s &= 0x00FFFFFFu;
  if (f.sourceMono == f.destinationMono) return s;
  // Colour to monochrome: pixels equal to the source's background colour become white, and all
  // others black.
  if (f.destinationMono) return s == (ToRgb(f.sourceBkColor) & 0x00FFFFFFu) ? kWhite : kBlack;
  // Monochrome to colour: white takes the destination background colour, and anything else takes
  // the text colour.
  return ToRgb(s == kWhite ? f.destinationBkColor : f.destinationTextColor) & 0x00FFFFFFu;
}

QRgb Combine(QRgb d, QRgb s, DWORD rop) {
  d &= 0x00FFFFFFu;
  switch (rop) {
    case SRCCOPY: return s;
    case SRCAND: return d & s;
    case SRCPAINT: return d | s;
    case SRCINVERT: return d ^ s;
    default: return d;
  }
}

}  // namespace

bool IsSupportedRop(DWORD rop) { return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT; }

bool RasterOpBlt(QImage& destination, const QRect& to, const QImage& source, const QRect& from, DWORD rop,
                 const BlitFormats& formats) {
  // Non-empty rectangles keep the divisions below from dividing by zero.
  if (!IsSupportedRop(rop) || to.isEmpty() || from.isEmpty()) return false;
  const QRect visible = to.intersected(destination.rect());
  for (int dy = visible.top(); dy <= visible.bottom(); ++dy) {
    // Maps each row to its nearest source row in 64 bits: stretching 2 source rows over 4 gives
    // rows 0, 0, 1, 1.
    const int sy = from.top() + static_cast<int>(static_cast<long long>(dy - to.top()) * from.height() / to.height());
    if (sy < 0 || sy >= source.height()) continue;
    const auto* srcRow = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
    auto* dstRow = reinterpret_cast<QRgb*>(destination.scanLine(dy));
    for (int dx = visible.left(); dx <= visible.right(); ++dx) {
      const int sx = from.left() + static_cast<int>(static_cast<long long>(dx - to.left()) * from.width() / to.width());
      // Source pixels outside the source picture leave the destination pixel unchanged.
      if (sx < 0 || sx >= source.width()) continue;
      dstRow[dx] = 0xFF000000u | Combine(dstRow[dx], Convert(srcRow[sx], formats), rop);
    }
  }
  return true;
}

}  // namespace orvo::gdi
