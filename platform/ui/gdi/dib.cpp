/*
 * Converts between device bitmaps, whose pixels are 32-bit images, and packed DIB bytes, and
 * paints DIBs on a DC. On the reading side, ReadDibLayout checks a header and DecodeDibRows turns
 * the rows into an image with the top row first. CreateDIBitmap wraps that image in a handle,
 * ImageFromDib returns it directly, and DrawDib copies it onto the target through a temporary
 * memory DC. On the writing side, GetDIBits completes the caller's header and encodes each
 * requested row with EncodeRow.
 */
#include "platform/ui/gdi/dib.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include <QImage>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/dib_format.h"

namespace {

// Callers of the functions without sizes vouch for their buffers.
constexpr std::size_t kTrusted = std::numeric_limits<std::size_t>::max() / 2;

// Both writers store values little-endian, the byte order of the DIB records.
void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void EncodeRow(const QRgb* in, int width, int bitCount, bool fields565, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const int r = qRed(in[x]), g = qGreen(in[x]), b = qBlue(in[x]);
    switch (bitCount) {
      case 16:
        // The same pixel packs differently by mask set: white is 0xFFFF as 5-6-5 but 0x7FFF as
        // 5-5-5, and GetDIBits writes the matching masks for the 5-6-5 case.
        Put16(out + 2 * x, fields565 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                     : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
      case 24:
        // DIB colours are stored blue first.
        out[3 * x] = static_cast<std::uint8_t>(b);
        out[3 * x + 1] = static_cast<std::uint8_t>(g);
        out[3 * x + 2] = static_cast<std::uint8_t>(r);
        break;
      default:
        Put32(out + 4 * x, static_cast<std::uint32_t>((r << 16) | (g << 8) | b));
        break;
    }
  }
}

const QImage* PixelsOf(HBITMAP bitmap) { return bitmap && bitmap->pixels ? bitmap->pixels.get() : nullptr; }

// The source rectangle of a DIB in picture rows (top row first).
int TopOf(const orvo::gdi::DibLayout& l, int ySrc, int rows) { return l.bottomUp ? l.height - ySrc - rows : ySrc; }

// Draws part of a DIB through a memory DC, so the DC's own transfer rules
// apply.
int DrawDib(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight, LPCVOID bits,
            const BITMAPINFO* info) {
  CDC* target = CDC::FromHandle(dc);
  orvo::gdi::DibLayout layout;
  if (!target || !bits || !orvo::gdi::ReadDibLayout(info, kTrusted, &layout)) return 0;
  const QImage picture = orvo::gdi::DecodeDibRows(layout, static_cast<const std::uint8_t*>(bits));
  HBITMAP handle = CreateBitmapFromImage(picture);
  if (!handle) return 0;
  CDC memory;
  memory.CreateCompatibleDC(target);
  // The decoded picture is selected into the memory DC so that StretchBlt can read it as its
  // source.
  const HBITMAP previous = memory.SelectObject(handle);
  const BOOL drawn = target->StretchBlt(x, y, width, height, &memory, xSrc, TopOf(layout, ySrc, srcHeight), srcWidth,
                                        srcHeight, SRCCOPY);
  // The previous bitmap is selected back before the handle is deleted, so the memory DC never
  // holds a deleted bitmap.
  memory.SelectObject(previous);
  DeleteObject(handle);
  // Success reports the DIB's full height, not the number of rows copied.
  return drawn ? layout.height : 0;
}

}  // namespace

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT) {
  const QImage* pixels = PixelsOf(bitmap);
  if (!pixels || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // A bit count of zero asks for the bitmap's own format: 32-bit BI_RGB with a positive, bottom-up
  // height. No pixels are written.
  if (h.biBitCount == 0) {
    h.biWidth = pixels->width();
    h.biHeight = pixels->height();
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(pixels->width() * 4 * pixels->height());
    return 1;
  }
  const bool fields = h.biCompression == BI_BITFIELDS;
  if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
  // BI_BITFIELDS is accepted only for 16 and 32 bits, the two depths EncodeRow packs with masks.
  if (h.biCompression != BI_RGB && !(fields && h.biBitCount != 24)) return 0;
  const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (h.biWidth != pixels->width() || rows != pixels->height()) return 0;
  // Rows pad to 4 bytes: 10 pixels at 24 bits take 30 bytes, which pad to 32.
  const std::size_t rowBytes = ((static_cast<std::size_t>(h.biBitCount) * h.biWidth + 31) / 32) * 4;
  h.biSizeImage = static_cast<DWORD>(rowBytes * static_cast<std::size_t>(rows));
  if (fields) {
    // The three masks go in the bytes right after the 40-byte header, where a BITMAPINFO's colour
    // table begins.
    auto* masks = reinterpret_cast<std::uint8_t*>(&h) + sizeof(BITMAPINFOHEADER);
    const std::uint32_t values[3] = {h.biBitCount == 16 ? 0xF800u : 0xFF0000u, h.biBitCount == 16 ? 0x07E0u : 0xFF00u,
                                     h.biBitCount == 16 ? 0x001Fu : 0xFFu};
    for (int i = 0; i < 3; ++i) Put32(masks + 4 * i, values[i]);
  }
  // Null bits asks for the header alone, once its image size and masks are filled in.
  if (!bits) return 1;
  if (start >= static_cast<UINT>(rows)) return 0;
  // The row range is clipped to the picture, so a large lines count copies only up to the last
  // row.
  const UINT end = std::min<UINT>(static_cast<UINT>(rows), start + lines);
  auto* out = static_cast<std::uint8_t*>(bits);
  for (UINT r = start; r < end; ++r) {
    // With a positive height, DIB row 0 is the bottom picture row, so row r reads picture row rows
    // - 1 - r.
    const int y = h.biHeight > 0 ? rows - 1 - static_cast<int>(r) : static_cast<int>(r);
    std::uint8_t* row = out + rowBytes * (r - start);
    // Zeroing the row first gives the padding bytes at its end a defined value.
    std::memset(row, 0, rowBytes);
    EncodeRow(reinterpret_cast<const QRgb*>(pixels->constScanLine(y)), h.biWidth, h.biBitCount, fields, row);
  }
  return static_cast<int>(end - start);
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits, const BITMAPINFO* info, UINT) {
  orvo::gdi::DibLayout layout;
  if (!orvo::gdi::ReadDibLayout(header, kTrusted, &layout)) return nullptr;
  if (!(init & CBM_INIT)) {
    // Without CBM_INIT the bitmap takes only the header's size and is filled with opaque black.
    QImage black(layout.width, layout.height, QImage::Format_RGB32);
    if (black.isNull()) return nullptr;
    black.fill(0xFF000000u);
    return CreateBitmapFromImage(black);
  }
  orvo::gdi::DibLayout pixels;
  // The pixel format comes from info when it is given, and otherwise from the header that gave the
  // size.
  if (!bits || !orvo::gdi::ReadDibLayout(info ? static_cast<const void*>(info) : header, kTrusted, &pixels))
    return nullptr;
  return CreateBitmapFromImage(orvo::gdi::DecodeDibRows(pixels, static_cast<const std::uint8_t*>(bits)));
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT,
                      LPCVOID bits, const BITMAPINFO* info, UINT) {
  // Only a draw that starts at the first scan line is done; the whole DIB is decoded, and the
  // source rectangle has the destination's size.
  if (startScan != 0) return 0;
  return DrawDib(dc, x, y, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc, static_cast<int>(width),
                 static_cast<int>(height), bits, info);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  LPCVOID bits, const BITMAPINFO* info, UINT, DWORD rop) {
  if (rop != SRCCOPY) return 0;
  return DrawDib(dc, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, bits, info);
}

namespace orvo::gdi {
QImage ImageFromDib(const void* header, std::size_t headerBytes, const void* bits, std::size_t bitsBytes) {
  DibLayout layout;
  // headerBytes must cover the header, masks and colour table, and bitsBytes must cover every
  // padded row, before any pixel is read.
  if (!ReadDibLayout(header, headerBytes, &layout) || layout.headerBytes > headerBytes || bitsBytes < layout.imageBytes)
    return QImage();
  return DecodeDibRows(layout, static_cast<const std::uint8_t*>(bits));
}
}  // namespace orvo::gdi
