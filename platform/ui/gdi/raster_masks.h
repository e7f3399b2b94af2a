// Raster operations of block transfers with a source, and the conversions
// between colour and monochrome pictures. Internal to the DC.
#pragma once

#include <QImage>

#include "platform/base/wintypes.h"

namespace orvo::gdi {

// SRCCOPY, SRCAND, SRCPAINT and SRCINVERT.
bool IsSourceRop(DWORD rop);
QRgb CombineSource(DWORD rop, QRgb destination, QRgb source);
// White where the picture has `key`, black elsewhere.
QImage MaskOfColour(const QImage& picture, QRgb key);
// `black` where the mask is black, `white` elsewhere.
QImage ColourOfMask(const QImage& mask, QRgb black, QRgb white);

}  // namespace orvo::gdi
