/*
 * Scales a 4:2:0 picture and converts it to 32-bit pixels one row at a time. NV12 input first has
 * its chroma split into two planes. There is one PlaneResampler per plane, and each hands back a
 * single destination row on request. The resamplers rebuild their tables only when a size or scale
 * changes, and Begin marks their kept rows stale for the new picture.
 */
#include "platform/media/ddraw/internal/yuv420_scaler.h"

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>

#include <algorithm>

namespace orvo::ddraw::detail {

void Yuv420Scaler::Scale(AVPixelFormat format, const uint8_t* const srcData[4], const int srcLines[4], int srcWidth,
                         int srcHeight, uint8_t* dst, int dstLine, int width, int height) {
  // Chroma sizes round up, so a 5x3 picture has 3x2 chroma.
  const int srcChromaWidth = (srcWidth + 1) / 2, srcChromaHeight = (srcHeight + 1) / 2;
  const uint8_t* planes[3] = {srcData[0], srcData[1], srcData[2]};
  int lines[3] = {srcLines[0], srcLines[1], srcLines[2]};
  if (format == AV_PIX_FMT_NV12) {
    // The interleaved pairs go into a reused buffer as a tightly packed U plane followed by a V
    // plane, each with a pitch equal to the chroma width.
    split_.resize(2 * static_cast<size_t>(srcChromaWidth) * srcChromaHeight);
    uint8_t* u = split_.data();
    uint8_t* v = u + static_cast<size_t>(srcChromaWidth) * srcChromaHeight;
    libyuv::SplitUVPlane(srcData[1], srcLines[1], u, srcChromaWidth, v, srcChromaWidth, srcChromaWidth,
                         srcChromaHeight);
    planes[1] = u, planes[2] = v;
    lines[1] = lines[2] = srcChromaWidth;
  }
  // The chroma planes use the luma scale, not their own; 1920 wide to 640 gives 3.0 for all three
  // planes.
  const double xScale = static_cast<double>(srcWidth) / width, yScale = static_cast<double>(srcHeight) / height;
  luma_.Prepare(srcWidth, srcHeight, width, height, xScale, yScale);
  blue_.Prepare(srcChromaWidth, srcChromaHeight, (width + 1) / 2, (height + 1) / 2, xScale, yScale);
  red_.Prepare(srcChromaWidth, srcChromaHeight, (width + 1) / 2, (height + 1) / 2, xScale, yScale);
  luma_.Begin(), blue_.Begin(), red_.Begin();
  // Two rows share a chroma row; each row is converted while its pixels
  // are at hand.
  for (int pair = 0; pair < height; pair += 2) {
    // Each chroma row is fetched once per pair of luma rows. Each plane has its own resampler, so
    // u and v stay valid while luma_ is called.
    const uint8_t* u = blue_.Row(planes[1], lines[1], pair / 2);
    const uint8_t* v = red_.Row(planes[2], lines[2], pair / 2);
    for (int y = pair; y < std::min(pair + 2, height); ++y) {
      const uint8_t* row = luma_.Row(planes[0], lines[0], y);
      // With a height of 1, the zero source strides are never stepped, and only destination row y
      // is written.
      libyuv::I420ToARGB(row, 0, u, 0, v, 0, dst + static_cast<ptrdiff_t>(y) * dstLine, dstLine, width, 1);
    }
  }
}

}  // namespace orvo::ddraw::detail
