/*
 * Builds in-memory top-down bitmap files and copies packed 24-bit rows into rows padded to four
 * bytes.
 */
#include "player/video/bmp_image.h"

#include <cstring>
#include <new>

namespace {

// Writes `value` little-endian, with the lowest byte first, as the bitmap headers require.
void PutLE(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

uint8_t* CreateBmpImage(int height, int width, int bytesPerPixel) {
  if (height < 0 || width < 0 || bytesPerPixel <= 0) return nullptr;
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * bytesPerPixel;
  const uint64_t total = kBmpHeaderBytes + pixels;
  // The file size field holds 32 bits, so larger images are refused.
  if (total > 0xFFFFFFFFu) return nullptr;
  auto* block = new (std::nothrow) uint8_t[total];
  if (!block) return nullptr;
  std::memset(block, 0, kBmpHeaderBytes);
  block[0] = 'B';
  block[1] = 'M';
  PutLE(block + 2, static_cast<uint32_t>(total), 4);
  PutLE(block + 10, kBmpHeaderBytes, 4);
  // 40 is the size of the bitmap information header that follows the 14-byte file header.
  PutLE(block + 14, 40, 4);
  PutLE(block + 18, static_cast<uint32_t>(width), 4);
  // A negative height marks the rows as stored top-down.
  PutLE(block + 22, static_cast<uint32_t>(-height), 4);  // top-down rows
  PutLE(block + 26, 1, 2);
  PutLE(block + 28, static_cast<uint32_t>(8 * bytesPerPixel), 2);
  return block;
}

uint8_t* CopyRowsAligned(const uint8_t* source, int width, int rows, int* stride) {
  if (!source || width < 0 || rows < 0 || !stride) return nullptr;
  // Rounds each row up to four bytes: width 5 needs 15 bytes and gets a stride of 16.
  const int aligned = ((width * 24 + 31) / 32) * 4;
  auto* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(aligned) * rows + 1];
  if (!buffer) return nullptr;
  for (int r = 0; r < rows; ++r)
    std::memcpy(buffer + static_cast<size_t>(r) * aligned, source + static_cast<size_t>(r) * width * 3,
                static_cast<size_t>(width) * 3);
  *stride = aligned;
  return buffer;
}
