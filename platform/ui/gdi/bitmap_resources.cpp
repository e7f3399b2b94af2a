/*
 * Turns the program's artwork into bitmaps by resource id. LoadBitmapW looks up the id, draws the
 * artwork and converts it to opaque RGB32, and LoadImageW and CBitmap::LoadBitmap both go through
 * it. AfxFindResourceHandle names the program's module only for bitmap ids it can find.
 */
#include "platform/ui/gdi/bitmap_resources.h"

#include <QImage>

#include "platform/base/resources.h"
#include "platform/ui/program_resources.h"

HBITMAP LoadBitmapW(HINSTANCE, UINT id) {
  const orvo::ui::ImageResource* resource = orvo::ui::FindBitmapResource(id);
  if (!resource || !resource->draw) return nullptr;
  // Bitmaps have no alpha: what the artwork leaves clear is black.
  QImage opaque(resource->draw().convertToFormat(QImage::Format_RGB32));
  return CreateBitmapFromImage(opaque);
}

HBITMAP LoadImageW(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT) {
  // Only natural-size bitmaps are served, and the flags are ignored.
  if (type != IMAGE_BITMAP || cx != 0 || cy != 0) return nullptr;
  return LoadBitmapW(module, id);
}

HINSTANCE AfxFindResourceHandle(UINT id, UINT type) {
  return type == RT_BITMAP && orvo::ui::FindBitmapResource(id) ? AfxGetInstanceHandle() : nullptr;
}

BOOL CBitmap::LoadBitmap(UINT id) {
  if (GetSafeHandle()) return FALSE;
  HBITMAP bitmap = LoadBitmapW(AfxGetResourceHandle(), id);
  return bitmap ? Attach(bitmap) : FALSE;
}
