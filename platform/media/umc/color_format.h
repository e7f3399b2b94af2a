// Colour formats of pictures and the layout of their planes.
#pragma once

namespace UMC {

// 0 to 3 and 13 are the buffer formats the renderer knows; the others
// describe decoded pictures.
enum ColorFormat {
  YV12 = 0,    // planar Y, V, U at 4:2:0; chroma at half the pitch
  NV12 = 1,    // Y plane, then interleaved U, V at 4:2:0
  YUY2 = 2,    // packed Y0 U Y1 V at 4:2:2
  UYVY = 3,    // packed U Y0 V Y1 at 4:2:2
  RGB565 = 13,
  YUV420 = 20,  // planar Y, U, V at 4:2:0
  YUV422 = 21,  // planar Y, U, V at 4:2:2
  YUV444 = 22,  // planar Y, U, V at 4:4:4
  GRAY = 23,
};

struct PlaneShape {
  int widthShift;     // plane width = (width + (1 << shift) - 1) >> shift
  int heightShift;    // likewise for the rows
  int bytesPerPixel;  // per plane sample group
};

struct ColorFormatLayout {
  int planes;
  PlaneShape plane[3];
};

// The layout of a known format; false for an unknown one.
bool LayoutOf(ColorFormat format, ColorFormatLayout* layout);

inline int PlaneWidth(int width, const PlaneShape& shape) {
  return (width + (1 << shape.widthShift) - 1) >> shape.widthShift;
}
inline int PlaneHeight(int height, const PlaneShape& shape) {
  return (height + (1 << shape.heightShift) - 1) >> shape.heightShift;
}

}  // namespace UMC
