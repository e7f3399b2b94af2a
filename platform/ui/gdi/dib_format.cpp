/*
 * Reads a DIB header from raw little-endian bytes into a DibLayout, and decodes DIB rows into a
 * 32-bit image with the top row first. ReadDibLayout accepts a 12-byte core header or an info
 * header of 40 to 1024 bytes. It checks each read against the available bytes and records the
 * sizes, colour masks and palette, so DecodeDibRows never reads the header again. DecodeDibRows
 * needs a layout that ReadDibLayout accepted, and imageBytes of rows at bits.
 */
#include "platform/ui/gdi/dib_format.h"

#include <bit>
#include <cstring>

namespace orvo::gdi {
namespace {

constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kInfoHeader = 40;
// Width times height may not exceed 2^28 pixels.
constexpr long long kMostPixels = 1LL << 28;
constexpr std::uint32_t kBitfields = 3;

// The top byte is widened to 32 bits before the shift, so its high bit never lands in the sign of
// an int.
std::uint32_t Read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// One channel of a bit-field pixel scaled to 8 bits.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  // Example: mask 0x07E0 gives shift 5, 6 bits and top 63; a field value of 32 scales to (32 * 255
  // + 31) / 63 = 130, and 63 scales to 255.
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask >> shift);
  // A mask of all 32 bits would make 1u << 32, which C++ leaves undefined, so that case takes the
  // full value directly.
  const std::uint32_t top = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
  return static_cast<int>((static_cast<std::uint64_t>((pixel & mask) >> shift) * 255 + top / 2) / top);
}

}  // namespace

bool ReadDibLayout(const void* header, std::size_t available, DibLayout* layout) {
  if (!header || !layout || available < 4) return false;
  const auto* p = static_cast<const std::uint8_t*>(header);
  DibLayout l;
  const std::uint32_t size = Read32(p);
  std::uint32_t colorsUsed = 0;
  std::size_t entryBytes = 4;
  // A core header has 16-bit sizes and no height sign or compression, so the layout stays
  // bottom-up and uncompressed; its colour entries are three bytes.
  if (size == kCoreHeader) {
    if (available < kCoreHeader) return false;
    l.width = Read16(p + 4);
    l.height = Read16(p + 6);
    l.bitCount = Read16(p + 10);
    entryBytes = 3;
  } else if (size >= kInfoHeader && size <= 1024) {
    if (available < size) return false;
    l.width = static_cast<std::int32_t>(Read32(p + 4));
    const auto height = static_cast<std::int32_t>(Read32(p + 8));
    // INT32_MIN has no positive counterpart, so it is refused before the negation below.
    if (height == INT32_MIN) return false;
    l.bottomUp = height > 0;
    l.height = height < 0 ? -height : height;
    l.bitCount = Read16(p + 14);
    l.compression = Read32(p + 16);
    colorsUsed = Read32(p + 32);
  } else {
    return false;
  }
  if (l.width <= 0 || l.height <= 0 || static_cast<long long>(l.width) * l.height > kMostPixels) return false;
  switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (l.compression != 0) return false;
      break;
    case 16:
    case 32:
      if (l.compression != 0 && l.compression != kBitfields) return false;
      break;
    default:
      return false;
  }
  l.headerBytes = size;
  if (l.compression == kBitfields) {
    // A 40-byte header is followed by the masks; larger ones hold them.
    if (size == kInfoHeader) l.headerBytes += 12;
    // The masks are read at offset 40 whichever header size holds them.
    if (available < kInfoHeader + 12) return false;
    for (int i = 0; i < 3; ++i) l.masks[i] = Read32(p + kInfoHeader + 4 * i);
  } else if (l.bitCount == 16) {
    // Without bit fields, 16-bit pixels use 5-5-5 masks and 32-bit pixels use 8-8-8 masks.
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else if (l.bitCount == 32) {
    l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
  }
  // A colours-used count of zero means the full table for 8 bits or fewer and no table above that.
  // A non-zero count for deeper pixels is skipped over but not stored.
  const std::uint32_t tableEntries = colorsUsed != 0 ? colorsUsed : (l.bitCount <= 8 ? 1u << l.bitCount : 0u);
  if (tableEntries > 256) return false;
  if (available < l.headerBytes + tableEntries * entryBytes) return false;
  if (l.bitCount <= 8) {
    l.colorCount = static_cast<int>(tableEntries);
    for (int i = 0; i < l.colorCount; ++i) {
      const std::uint8_t* e = p + l.headerBytes + static_cast<std::size_t>(i) * entryBytes;
      l.colors[i] = qRgb(e[2], e[1], e[0]);
    }
  }
  l.headerBytes += tableEntries * entryBytes;
  // Rows pad to 4 bytes: 10 pixels at 1 bit round 10 bits up to 32, giving 4 bytes.
  l.rowBytes = ((static_cast<std::size_t>(l.bitCount) * static_cast<std::size_t>(l.width) + 31) / 32) * 4;
  l.imageBytes = l.rowBytes * static_cast<std::size_t>(l.height);
  *layout = l;
  return true;
}

QImage DecodeDibRows(const DibLayout& l, const std::uint8_t* bits) {
  QImage image(l.width, l.height, QImage::Format_RGB32);
  if (image.isNull() || !bits) return QImage();
  for (int r = 0; r < l.height; ++r) {
    const std::uint8_t* row = bits + l.rowBytes * static_cast<std::size_t>(r);
    // Bottom-up data stores the last picture row first, so row r is written at image row height -
    // 1 - r.
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(l.bottomUp ? l.height - 1 - r : r));
    for (int x = 0; x < l.width; ++x) {
      switch (l.bitCount) {
        case 1:
        case 4:
        case 8: {
          const int perByte = 8 / l.bitCount;
          // Pixels are packed high bits first: at 4 bits, x 2 takes the high nibble of byte 1
          // (shift 4), and x 3 takes its low nibble (shift 0).
          const int shift = 8 - l.bitCount * (1 + x % perByte);
          const int index = (row[x / perByte] >> shift) & ((1 << l.bitCount) - 1);
          // An index past the colour table yields black.
          out[x] = index < l.colorCount ? l.colors[index] : qRgb(0, 0, 0);
          break;
        }
        case 16: {
          const std::uint32_t px = Read16(row + 2 * x);
          out[x] = qRgb(Channel(px, l.masks[0]), Channel(px, l.masks[1]), Channel(px, l.masks[2]));
          break;
        }
        case 24:
          // 24-bit rows are stored blue, green, red.
          out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        default: {
          const std::uint32_t px = Read32(row + 4 * x);
          out[x] = qRgb(Channel(px, l.masks[0]), Channel(px, l.masks[1]), Channel(px, l.masks[2]));
          break;
        }
      }
    }
  }
  return image;
}

}  // namespace orvo::gdi
