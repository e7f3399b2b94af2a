/*
 * Converts a bottom-clipped region of padded BGR rows into a DC's 32-bit picture. The region
 * starts at the DC's device origin and is intersected with the picture's bounds.
 */
#include "player/video/bgr_rows_blit.h"

#include <libyuv/convert_argb.h>
#include <QImage>
#include <QRect>

#include "platform/ui/gdi/dc.h"

void BlitBgrRows(CDC* dc, const uint8_t* rows, int width, int height) {
  QImage* picture = dc ? dc->Target() : nullptr;
  if (!picture || !rows || width <= 0 || height <= 0) return;
  POINT origin{0, 0};
  dc->LPtoDP(&origin);
  const QRect area = QRect(origin.x, origin.y, width, height).intersected(picture->rect());
  if (area.isEmpty()) return;
  // Each row is padded to four bytes, so a width of 5 gives 15 bytes, rounded up to 16.
  const int stride = (width * 3 + 3) & ~3;
  // Skips the rows and pixels clipped away above and to the left of the picture.
  const uint8_t* first = rows + static_cast<ptrdiff_t>(area.top() - origin.y) * stride + (area.left() - origin.x) * 3;
  // B, G, R bytes become B, G, R, 255: the DC's opaque 32-bit pixels.
  libyuv::RGB24ToARGB(first, stride, picture->scanLine(area.top()) + static_cast<ptrdiff_t>(area.left()) * 4,
                      static_cast<int>(picture->bytesPerLine()), area.width(), area.height());
}
