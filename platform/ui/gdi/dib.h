// Device-independent bitmaps (DIBs): the header records, conversion to and
// from device bitmaps, and painting a DIB on a DC. Device bitmaps hold
// 32-bit pixels; DIBs of 1, 4, 8, 16, 24 and 32 bits per pixel are read,
// and 16, 24 and 32 bits written. Rows are padded to 4 bytes and run from
// the bottom up unless the height is negative.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/gdi/palette.h"

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

constexpr WORD kBitmapFileType = 0x4D42;  // "BM"
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD CBM_INIT = 4;

// Copies rows of `bitmap` into `bits` as the DIB that `info` describes
// (its width and height must be the bitmap's; 16, 24 or 32 bits; BI_RGB,
// or BI_BITFIELDS with the three masks written after the header). Rows
// `start` to `start + lines` in DIB order. With null `bits`, or a bit count
// of 0 (the bitmap's own format is then filled in), only the header is
// completed. Returns the rows copied (non-zero for a header), 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
// A device bitmap of the DIB's size; with CBM_INIT its pixels are the
// DIB's. Null for a format it cannot read.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits, const BITMAPINFO* info,
                       UINT usage);
// Copies a part of a whole DIB (start 0, all its rows) to the DC at the
// same size; ySrc counts from the DIB's bottom row for a bottom-up DIB.
// Returns the rows drawn, 0 on failure.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                      LPCVOID bits, const BITMAPINFO* info, UINT usage);
// Stretches a part of a DIB onto the DC in the DC's stretch mode (SRCCOPY
// only). Returns the rows of the source, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  LPCVOID bits, const BITMAPINFO* info, UINT usage, DWORD rop);

namespace orvo::gdi {
// The picture of a packed DIB's header, colours and `bits` (32 bits, top
// row first); a null image for a format that cannot be read or a header
// that does not fit `headerBytes` (the bytes before the pixels, colours
// included).
QImage ImageFromDib(const void* header, std::size_t headerBytes, const void* bits, std::size_t bitsBytes);
}  // namespace orvo::gdi
