/*
 * Creates and frees the heap records behind pen, brush, font and bitmap handles, with each wrapper
 * holding at most one handle. Create calls return FALSE while a handle is held, so an object must
 * be deleted before it is created again. DeleteObject frees the record and clears the handle.
 * Bitmaps hold a shared 32-bit QImage, which GetObject describes in a BITMAP record.
 */
#include "platform/ui/gdi/gdi_objects.h"

#include <QImage>
#include <cstring>

#include "platform/ui/gdi/font_handle.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  if (handle_) return FALSE;
  // A width below 1 is stored as 1.
  handle_ = new HPEN__{style, width < 1 ? 1 : width, color};
  return TRUE;
}

BOOL CPen::DeleteObject() {
  if (!handle_) return FALSE;
  delete handle_;
  handle_ = nullptr;
  return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  if (handle_) return FALSE;
  handle_ = new HBRUSH__{BS_SOLID, color};
  return TRUE;
}

BOOL CBrush::CreateNullBrush() {
  if (handle_) return FALSE;
  handle_ = new HBRUSH__{BS_NULL, 0};
  return TRUE;
}

BOOL CBrush::DeleteObject() {
  if (!handle_) return FALSE;
  delete handle_;
  handle_ = nullptr;
  return TRUE;
}

BOOL CFont::CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE /*charSet*/, BYTE /*outPrecision*/,
                       BYTE /*clipPrecision*/, BYTE /*quality*/, BYTE pitchAndFamily, LPCWSTR faceName) {
  if (handle_) return FALSE;
  // Only height, weight, the three style flags, pitch and family, and the face reach MatchFont; a
  // null face is passed as an empty string.
  handle_ = new HFONT__{orvo::gdi::MatchFont(height, weight, italic != 0, underline != 0, strikeOut != 0,
                                             pitchAndFamily, faceName ? faceName : L"")};
  return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC* /*dc*/) {
  // Converts tenths of a point to pixels at 96 per inch, rounded to nearest: 90 (9 pt) gives (8640
  // + 360) / 720 = 12, passed as -12 so it counts as a character height.
  const int pixels = (pointSize * 96 + 360) / 720;
  return CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, faceName);
}

BOOL CFont::DeleteObject() {
  if (!handle_) return FALSE;
  delete handle_;
  handle_ = nullptr;
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*dc*/, int width, int height) {
  if (handle_ || width <= 0 || height <= 0) return FALSE;
  auto pixels = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  // A failed allocation for a huge size shows as a null image, and then no handle is made.
  if (pixels->isNull()) return FALSE;
  pixels->fill(0xFF000000u);
  handle_ = new HBITMAP__{std::move(pixels)};
  return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  const bool mono = planes * bitsPerPixel == 1;
  if (handle_ || width <= 0 || height <= 0) return FALSE;
  auto pixels = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  if (pixels->isNull()) return FALSE;
  pixels->fill(0xFF000000u);
  if (mono && bits) {
    const auto* rows = static_cast<const unsigned char*>(bits);
    // Source rows are padded to whole 16-bit words: width 10 uses 2 bytes per row, width 17 uses
    // 4.
    const int rowBytes = ((width + 15) / 16) * 2;
    // Bit 7 of each byte is the leftmost pixel; set bits become white and clear bits stay black.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (rows[y * rowBytes + x / 8] & (0x80 >> (x % 8))) pixels->setPixel(x, y, 0xFFFFFFFFu);
  }
  handle_ = new HBITMAP__{std::move(pixels), mono};
  return TRUE;
}

BOOL CBitmap::Attach(HBITMAP bitmap) {
  if (handle_ || !bitmap) return FALSE;
  handle_ = bitmap;
  return TRUE;
}

HBITMAP CBitmap::Detach() {
  // Gives up ownership without freeing the record; the caller must release it.
  HBITMAP bitmap = handle_;
  handle_ = nullptr;
  return bitmap;
}

int CBitmap::GetBitmap(BITMAP* info) const { return GetObject(handle_, sizeof(BITMAP), info); }

BOOL CBitmap::DeleteObject() {
  if (!handle_) return FALSE;
  ::DeleteObject(Detach());
  return TRUE;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  return new HBITMAP__{std::make_shared<QImage>(image.convertToFormat(format))};
}

BOOL DeleteObject(HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  delete bitmap;
  return TRUE;
}

int GetObject(HBITMAP bitmap, int size, void* out) {
  if (!bitmap || !bitmap->pixels) return 0;
  BITMAP info;
  info.bmWidth = bitmap->pixels->width();
  info.bmHeight = bitmap->pixels->height();
  info.bmWidthBytes = static_cast<LONG>(bitmap->pixels->bytesPerLine());
  info.bmBitsPixel = bitmap->monochrome ? 1 : 32;
  info.bmBits = bitmap->pixels->bits();
  // A null output only asks for the record size.
  if (!out) return sizeof(BITMAP);
  // At most `size` bytes are copied, so a shorter buffer receives the leading part of the record.
  const int n = std::min<int>(size, sizeof(BITMAP));
  std::memcpy(out, &info, static_cast<size_t>(n));
  return n;
}
