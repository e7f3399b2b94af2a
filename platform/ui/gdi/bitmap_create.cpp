// CBitmap: bitmaps made from given bits and from the program's artwork.
#include <QImage>

#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/program_resources.h"

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  const UINT depth = planes * bitsPerPixel;
  // Fails on an object that already holds a bitmap. Only depths of 1 or 32 are accepted, where
  // depth is planes times bits per pixel, so 1 x 32 and 32 x 1 both pass.
  if (GetSafeHandle() || width <= 0 || height <= 0 || (depth != 1 && depth != 32)) return FALSE;
  auto pixels = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  if (pixels->isNull()) return FALSE;
  // Starts opaque black, so a null `bits` gives an all-black bitmap of the requested size.
  pixels->fill(0xFF000000u);
  const auto* bytes = static_cast<const unsigned char*>(bits);
  if (bytes && depth == 32) {
    for (int y = 0; y < height; ++y) {
      // 32-bit rows are read unpadded, width * 4 bytes apart, and the alpha byte of each source
      // pixel is replaced with opaque.
      const auto* row = reinterpret_cast<const QRgb*>(bytes + static_cast<size_t>(y) * width * 4);
      auto* out = reinterpret_cast<QRgb*>(pixels->scanLine(y));
      for (int x = 0; x < width; ++x) out[x] = 0xFF000000u | row[x];
    }
  } else if (bytes) {
    // Example: a width of 20 gives (35 / 16) * 2 = 4 bytes per row, and a width of 16 gives 2.
    const size_t stride = static_cast<size_t>((width + 15) / 16) * 2;  // rows padded to 16 bits
    for (int y = 0; y < height; ++y) {
      auto* out = reinterpret_cast<QRgb*>(pixels->scanLine(y));
      for (int x = 0; x < width; ++x) {
        // Bit 7 of each byte is the leftmost of its eight pixels. A set bit becomes white and a
        // clear bit black.
        const bool set = (bytes[y * stride + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
        out[x] = set ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
  }
  // The handle records the 1-bit depth so block transfers know to convert between mono and colour.
  return Attach(new HBITMAP__{std::move(pixels), depth == 1});
}

BOOL CBitmap::LoadBitmap(UINT id) {
  if (GetSafeHandle()) return FALSE;
  const orvo::ui::ImageResource* resource = orvo::ui::FindBitmapResource(id);
  if (!resource || !resource->draw) return FALSE;
  return Attach(CreateBitmapFromImage(resource->draw()));
}
