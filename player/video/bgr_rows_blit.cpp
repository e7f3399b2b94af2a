#include "player/video/bgr_rows_blit.h"

#include <QImage>
#include <algorithm>
#include <libyuv/convert_argb.h>

#include "platform/ui/gdi/dc.h"

void BlitBgrRows(CDC* dc, const uint8_t* rows, int width, int height) {
  QImage* picture = dc ? dc->Target() : nullptr;
  if (!picture || !rows || width <= 0 || height <= 0) return;
  const int w = std::min(width, picture->width()), h = std::min(height, picture->height());
  // B, G, R bytes become B, G, R, 255: the DC's opaque 32-bit pixels.
  libyuv::RGB24ToARGB(rows, (width * 3 + 3) & ~3, picture->bits(), static_cast<int>(picture->bytesPerLine()), w, h);
}
