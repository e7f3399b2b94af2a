// The blit of a 4:2:0 picture into 32-bit BGRA at any size: the planes
// are resized row by row (PlaneResampler) and each pair of rows converted
// to RGB at once (ITU-R BT.601, studio range in, full range out), so the
// picture is written once, straight into the destination, and nothing of
// its size is held between the steps. Internal to the blitter.
//
// Not thread-safe: one per blitter.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <vector>

#include "platform/media/ddraw/internal/plane_resampler.h"

namespace orvo::ddraw::detail {

class Yuv420Scaler {
 public:
  // A source it takes: planar or interleaved-chroma 4:2:0.
  static bool Handles(AVPixelFormat format) { return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_NV12; }

  // The source planes into width x height pixels at `dst`, rows `dstLine`
  // bytes apart; nothing outside the rectangle changes.
  void Scale(AVPixelFormat format, const uint8_t* const srcData[4], const int srcLines[4], int srcWidth, int srcHeight,
             uint8_t* dst, int dstLine, int width, int height);

 private:
  PlaneResampler luma_, blue_, red_;
  std::vector<uint8_t> split_;  // NV12's chroma as two planes
};

}  // namespace orvo::ddraw::detail
