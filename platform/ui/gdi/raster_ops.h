// Block transfers with the raster operations that combine source and
// destination (SRCAND, SRCPAINT, SRCINVERT) and the conversions between
// colour and monochrome pictures. Internal to the drawing code.
#pragma once

#include <QImage>
#include <QRect>

#include "platform/base/wintypes.h"

namespace orvo::gdi {

// How the two pictures of a transfer read each other's pixels:
// colour to monochrome: the source DC's background colour becomes white
// (1), every other colour black (0); monochrome to colour: black becomes
// the destination DC's text colour, white its background colour.
struct BlitFormats {
  bool sourceMono = false;
  bool destinationMono = false;
  COLORREF sourceBkColor = RGB(255, 255, 255);
  COLORREF destinationTextColor = RGB(0, 0, 0);
  COLORREF destinationBkColor = RGB(255, 255, 255);
};

// True when `rop` is one that RasterOpBlt carries out.
bool IsSupportedRop(DWORD rop);

// Transfers `from` of `source` to `to` of `destination` (nearest source
// pixel when the sizes differ) with `rop`; false for an empty area or an
// operation it does not know.
bool RasterOpBlt(QImage& destination, const QRect& to, const QImage& source, const QRect& from, DWORD rop,
                 const BlitFormats& formats);

}  // namespace orvo::gdi
