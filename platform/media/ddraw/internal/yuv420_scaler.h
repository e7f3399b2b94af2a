// The scaling blit of a 4:2:0 picture into 32-bit BGRA in two steps: the
// planes are scaled to the destination's size first, then converted to RGB
// without scaling. libswscale converts unscaled pictures with its vector
// code but scales straight into RGB pixel by pixel, so the two steps cost
// far less than one; the colours are the same (ITU-R BT.601, studio range
// in, full range out). Internal to the blitter.
//
// Not thread-safe: one per blitter.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <vector>

struct SwsContext;

namespace orvo::ddraw::detail {

class Yuv420Scaler {
 public:
  Yuv420Scaler() = default;
  ~Yuv420Scaler();
  Yuv420Scaler(const Yuv420Scaler&) = delete;
  Yuv420Scaler& operator=(const Yuv420Scaler&) = delete;

  // A source it scales: 4:2:0 of another size than the destination.
  static bool Handles(AVPixelFormat format, int srcWidth, int srcHeight, int width, int height) {
    return (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_NV12) && (srcWidth != width || srcHeight != height);
  }

  // Scales the source planes into width x height pixels at `dst`, rows
  // `dstLine` bytes apart with `rowRoom` pixels from `dst` to the end of
  // each row; nothing outside the rectangle changes. False when libswscale
  // refuses the sizes.
  bool Scale(AVPixelFormat format, const uint8_t* const srcData[4], const int srcLines[4], int srcWidth, int srcHeight,
             uint8_t* dst, int dstLine, int width, int height, int rowRoom);

 private:
  bool ScalePlanes(AVPixelFormat format, const uint8_t* const srcData[4], const int srcLines[4], int srcWidth,
                   int srcHeight, int width, int height);
  bool Convert(uint8_t* dst, int dstLine, int width, int height, int rowRoom);

  // A libswscale context kept while its sizes and formats stay the same.
  struct Step {
    SwsContext* context = nullptr;
    int srcWidth = 0, srcHeight = 0, width = 0, height = 0, flags = 0;
    AVPixelFormat from = AV_PIX_FMT_NONE, to = AV_PIX_FMT_NONE;
    ~Step();
    bool Prepare(int srcWidth, int srcHeight, AVPixelFormat from, int width, int height, AVPixelFormat to, int flags);
  };

  // Which source row and column each destination row and column takes,
  // for the luma and the chroma planes, at nearest-pixel scaling.
  struct NearestMap {
    int srcWidth = 0, srcHeight = 0, width = 0, height = 0;
    std::vector<int> columns[2], rows[2];
    void Prepare(int srcWidth, int srcHeight, int width, int height);
  };

  Step planes_;   // source planes -> planes of the destination's size
  Step convert_;  // those planes -> BGRA
  NearestMap nearest_;
  std::vector<uint8_t> scratch_;  // the scaled planes
  uint8_t* scaled_[4] = {nullptr, nullptr, nullptr, nullptr};
  int scaledLines_[4] = {0, 0, 0, 0};
  std::vector<uint8_t> rgbScratch_;  // converted rows without room in the destination
  std::vector<uint8_t> kept_;        // pixels past the rows' ends while converting
};

}  // namespace orvo::ddraw::detail
