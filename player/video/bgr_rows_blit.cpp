#include "player/video/bgr_rows_blit.h"

#include <QImage>

#include "platform/ui/gdi/dc.h"
#include "player/controls/dib.h"

void BlitBgrRows(CDC* dc, const uint8_t* rows, int width, int height) {
  const QImage image(rows, width, height, (width * 3 + 3) & ~3, QImage::Format_BGR888);
  HBITMAP picture = CreateBitmapFromImage(image);
  CDC source;
  source.CreateCompatibleDC(dc);
  HBITMAP old = source.SelectObject(picture);
  dc->BitBlt(0, 0, width, height, &source, 0, 0, SRCCOPY);
  source.SelectObject(old);
  DeleteObject(picture);
}
