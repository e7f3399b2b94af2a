// The layout a DIB header describes, checked against the bytes that hold
// it. Internal to the DIB functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QImage>

namespace orvo::gdi {

struct DibLayout {
  int width = 0;
  int height = 0;  // rows, always positive
  bool bottomUp = true;
  int bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t masks[3] = {};
  QRgb colors[256] = {};
  int colorCount = 0;
  std::size_t headerBytes = 0;  // header, masks and colour table
  std::size_t rowBytes = 0;
  std::size_t imageBytes = 0;
};

// False for a header that is cut short by `available`, a size or format
// this layer does not read (compressed rows, odd bit counts), or a picture
// above 2^28 pixels.
bool ReadDibLayout(const void* header, std::size_t available, DibLayout* layout);
// The picture of the rows at `bits` (layout.imageBytes of them).
QImage DecodeDibRows(const DibLayout& layout, const std::uint8_t* bits);

}  // namespace orvo::gdi
