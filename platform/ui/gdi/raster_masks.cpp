/*
 * Combines source and destination pixels for four source block-transfer modes, and converts
 * between colour pictures and black-and-white masks. Both conversions return an opaque RGB32 copy.
 */
#include "platform/ui/gdi/raster_masks.h"

#include "platform/ui/gdi/gdi_constants.h"

namespace orvo::gdi {

namespace {
constexpr QRgb kOpaque = 0xFF000000u;
constexpr QRgb kColour = 0x00FFFFFFu;

template <class Map>
QImage MapPixels(const QImage& picture, Map map) {
  QImage out = picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Alpha is cleared before map sees a pixel and forced opaque after.
    for (int x = 0; x < out.width(); ++x) row[x] = kOpaque | map(row[x] & kColour);
  }
  return out;
}
}  // namespace

bool IsSourceRop(DWORD rop) { return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT; }

QRgb CombineSource(DWORD rop, QRgb destination, QRgb source) {
  switch (rop) {
    case SRCAND:
      return kOpaque | (destination & source);
    case SRCPAINT:
      return kOpaque | destination | source;
    case SRCINVERT:
      return kOpaque | ((destination ^ source) & kColour);
    default:
      // SRCCOPY and any mode not listed take the source.
      return kOpaque | source;
  }
}

QImage MaskOfColour(const QImage& picture, QRgb key) {
  const QRgb wanted = key & kColour;
  return MapPixels(picture, [wanted](QRgb c) { return c == wanted ? kColour : 0u; });
}

QImage ColourOfMask(const QImage& mask, QRgb black, QRgb white) {
  // Only exact white counts as white; any other colour maps to `black`.
  return MapPixels(mask, [black, white](QRgb c) { return (c == kColour ? white : black) & kColour; });
}

}  // namespace orvo::gdi
