/*
 * Turns a program bitmap resource into a GDI bitmap with its size, frees that bitmap, and draws it
 * with white as the transparent colour. LoadViewIcon and FreeViewIcon pair up: the free deletes
 * the handle the load created and resets the icon, so a second free does nothing.
 */
#include "player/video/view_icons.h"

#include <QImage>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/program_resources.h"

ViewIcon LoadViewIcon(UINT id) {
  ViewIcon icon;
  const orvo::ui::ImageResource* resource = orvo::ui::FindBitmapResource(id);
  if (!resource || !resource->draw) return icon;
  const QImage image = resource->draw();
  icon.bitmap = CreateBitmapFromImage(image);
  // If bitmap creation fails, the size stays 0 by 0 along with the null handle.
  if (icon.bitmap) {
    icon.width = image.width();
    icon.height = image.height();
  }
  return icon;
}

void FreeViewIcon(ViewIcon& icon) {
  if (icon.bitmap) DeleteObject(icon.bitmap);
  icon = ViewIcon{};
}

void DrawViewIcon(CDC* dc, const ViewIcon& icon, int x, int y) {
  if (!icon.bitmap) return;
  CDC source;
  source.CreateCompatibleDC(dc);
  // The previous bitmap is selected back before the memory DC is destroyed.
  HBITMAP old = source.SelectObject(icon.bitmap);
  dc->TransparentBlt(x, y, icon.width, icon.height, &source, 0, 0, icon.width, icon.height, RGB(255, 255, 255));
  source.SelectObject(old);
}
