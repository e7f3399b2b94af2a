#include "player/video/view_icons.h"

#include <QImage>

#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/program_resources.h"

ViewIcon LoadViewIcon(UINT id) {
  ViewIcon icon;
  const orvo::ui::ImageResource* resource = orvo::ui::FindBitmapResource(id);
  if (!resource || !resource->draw) return icon;
  const QImage image = resource->draw();
  icon.bitmap = CreateBitmapFromImage(image);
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
