/*
 * Converts a YV12 picture row by row into packed RGB. Each chroma sample is shared by a 2 x 2
 * block of pixels, and the fixed-point sums are rounded back to bytes.
 */
#include "player/video/surface_copy.h"

#include <algorithm>
#include <cstddef>

namespace {

// 1.164, 1.596, 0.813, 0.392, 2.017 times 16.
constexpr int kLuma = 19;
constexpr int kRedFromV = 26;
constexpr int kGreenFromV = 13;
constexpr int kGreenFromU = 6;
constexpr int kBlueFromU = 32;

// Adding 8, half of 16, before the shift rounds to nearest, and the result is then clamped to
// 0..255. Example: luma 235 with neutral chroma gives 19*219=4161, then (4161+8)>>4=260, clamped
// to 255.
uint8_t Clamp(int fixed) { return static_cast<uint8_t>(std::clamp((fixed + 8) >> 4, 0, 255)); }

}  // namespace

void ConvertYv12ToRgb(uint8_t* const planes[3], const int pitches[3], int width, int height, uint8_t* out, int kind,
                      bool rgbOrder) {
  const int bytes = kind == 4 ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    const uint8_t* luma = planes[0] + static_cast<std::ptrdiff_t>(y) * pitches[0];
    const uint8_t* vRow = planes[1] + static_cast<std::ptrdiff_t>(y / 2) * pitches[1];
    const uint8_t* uRow = planes[2] + static_cast<std::ptrdiff_t>(y / 2) * pitches[2];
    // Output rows are width*bytes apart, not the source pitch.
    uint8_t* row = out + static_cast<size_t>(y) * width * bytes;
    for (int x = 0; x < width; ++x) {
      const int l = kLuma * (luma[x] - 16);
      const int v = vRow[x / 2] - 128;
      const int u = uRow[x / 2] - 128;
      const uint8_t r = Clamp(l + kRedFromV * v);
      const uint8_t g = Clamp(l - kGreenFromV * v - kGreenFromU * u);
      const uint8_t b = Clamp(l + kBlueFromU * u);
      uint8_t* px = row + static_cast<size_t>(x) * bytes;
      // Only kind 3 honours rgbOrder; kind 4 always writes B G R 0.
      px[0] = rgbOrder && kind == 3 ? r : b;
      px[1] = g;
      px[2] = rgbOrder && kind == 3 ? b : r;
      if (bytes == 4) px[3] = 0;
    }
  }
}
