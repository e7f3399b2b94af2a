#include "platform/media/ddraw/internal/yuv420_scaler.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace orvo::ddraw::detail {
namespace {

// At a reduction of 2 or more both ways (the tiles of a view) the planes
// are sampled at the nearest pixel: a two-tap filter there still skips
// most of the picture's pixels, so it smooths little, and it reads all of
// them. Nearest sampling reads only the rows it takes. Smaller changes of
// size keep the fast bilinear filter.
constexpr int kNearestFrom = 2;

bool LargeReduction(int srcWidth, int srcHeight, int width, int height) {
  return srcWidth >= kNearestFrom * width && srcHeight >= kNearestFrom * height;
}

// The source pixel under the centre of each of `count` destination pixels.
void CentreSamples(int source, int count, std::vector<int>& out) {
  out.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    out[static_cast<size_t>(i)] = static_cast<int>((2LL * i + 1) * source / (2LL * count));
}

void SampleNearest(const uint8_t* src, int srcLine, const std::vector<int>& columns, const std::vector<int>& rows,
                   uint8_t* dst, int dstLine) {
  const size_t width = columns.size();
  for (size_t y = 0; y < rows.size(); ++y) {
    const uint8_t* from = src + static_cast<ptrdiff_t>(rows[y]) * srcLine;
    uint8_t* to = dst + static_cast<ptrdiff_t>(y) * dstLine;
    for (size_t x = 0; x < width; ++x) to[x] = from[columns[x]];
  }
}

// The longest run of pixels libswscale's unscaled converters write at once.
constexpr int kConverterGroup = 64;

}  // namespace

Yuv420Scaler::~Yuv420Scaler() = default;

void Yuv420Scaler::NearestMap::Prepare(int sw, int sh, int w, int h) {
  if (sw == srcWidth && sh == srcHeight && w == width && h == height) return;
  srcWidth = sw, srcHeight = sh, width = w, height = h;
  CentreSamples(sw, w, columns[0]);
  CentreSamples(sh, h, rows[0]);
  CentreSamples((sw + 1) / 2, (w + 1) / 2, columns[1]);
  CentreSamples((sh + 1) / 2, (h + 1) / 2, rows[1]);
}

Yuv420Scaler::Step::~Step() { sws_freeContext(context); }

bool Yuv420Scaler::Step::Prepare(int sw, int sh, AVPixelFormat f, int w, int h, AVPixelFormat t, int fl) {
  if (context && sw == srcWidth && sh == srcHeight && f == from && w == width && h == height && t == to && fl == flags)
    return true;
  sws_freeContext(context);
  context = sws_getContext(sw, sh, f, w, h, t, fl, nullptr, nullptr, nullptr);
  if (!context) return false;
  srcWidth = sw, srcHeight = sh, from = f, width = w, height = h, to = t, flags = fl;
  // Studio-range input, full-range RGB, BT.601 both ways (YUV to YUV
  // keeps the range).
  const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
  if (t == AV_PIX_FMT_BGRA) sws_setColorspaceDetails(context, bt601, 0, bt601, 1, 0, 1 << 16, 1 << 16);
  return true;
}

bool Yuv420Scaler::ScalePlanes(AVPixelFormat format, const uint8_t* const srcData[4], const int srcLines[4],
                               int srcWidth, int srcHeight, int width, int height) {
  // Aligned rows for the vector code, long enough for the converter's
  // reads past the width (see Convert).
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  scaledLines_[0] = (width + kConverterGroup - 1) / kConverterGroup * kConverterGroup;
  scaledLines_[1] = scaledLines_[2] = std::max((chromaWidth + 31) & ~31, scaledLines_[0] / 2);
  const size_t lumaBytes = static_cast<size_t>(scaledLines_[0]) * height;
  const size_t chromaBytes = static_cast<size_t>(scaledLines_[1]) * chromaHeight;
  scratch_.resize(lumaBytes + 2 * chromaBytes + 64);
  scaled_[0] = scratch_.data() + (64 - reinterpret_cast<uintptr_t>(scratch_.data()) % 64) % 64;
  scaled_[1] = scaled_[0] + lumaBytes;
  scaled_[2] = scaled_[1] + chromaBytes;

  const bool large = LargeReduction(srcWidth, srcHeight, width, height);
  if (format == AV_PIX_FMT_YUV420P && large) {
    nearest_.Prepare(srcWidth, srcHeight, width, height);
    for (int p = 0; p < 3; ++p)
      SampleNearest(srcData[p], srcLines[p], nearest_.columns[p > 0], nearest_.rows[p > 0], scaled_[p],
                    scaledLines_[p]);
    return true;
  }
  return planes_.Prepare(srcWidth, srcHeight, format, width, height, AV_PIX_FMT_YUV420P,
                         large ? SWS_POINT : SWS_FAST_BILINEAR) &&
         sws_scale(planes_.context, srcData, srcLines, 0, srcHeight, scaled_, scaledLines_) > 0;
}

bool Yuv420Scaler::Convert(uint8_t* dst, int dstLine, int width, int height, int rowRoom) {
  if (!convert_.Prepare(width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR))
    return false;
  // The vector converter writes each row in whole groups of pixels (16
  // here; up to 64 allowed for), past the width when the row has room, else
  // it leaves the last pixels out. The pixels it overwrites past the width
  // are put back; rows without that room go through a scratch picture.
  const int converted = (width + kConverterGroup - 1) / kConverterGroup * kConverterGroup;
  const int spill = converted - width;
  uint8_t* target = dst;
  int targetLine = dstLine;
  if (spill > 0 && rowRoom < converted) {
    rgbScratch_.resize(static_cast<size_t>(converted) * 4 * height);
    target = rgbScratch_.data();
    targetLine = converted * 4;
  } else if (spill > 0) {
    kept_.resize(static_cast<size_t>(spill) * 4 * height);
    for (int y = 0; y < height; ++y)
      std::memcpy(&kept_[static_cast<size_t>(y) * spill * 4], dst + static_cast<ptrdiff_t>(y) * dstLine + width * 4,
                  static_cast<size_t>(spill) * 4);
  }
  uint8_t* dstData[4] = {target, nullptr, nullptr, nullptr};
  const int dstLines[4] = {targetLine, 0, 0, 0};
  if (sws_scale(convert_.context, scaled_, scaledLines_, 0, height, dstData, dstLines) <= 0) return false;
  for (int y = 0; spill > 0 && y < height; ++y) {
    uint8_t* row = dst + static_cast<ptrdiff_t>(y) * dstLine;
    if (target == dst)
      std::memcpy(row + width * 4, &kept_[static_cast<size_t>(y) * spill * 4], static_cast<size_t>(spill) * 4);
    else
      std::memcpy(row, target + static_cast<ptrdiff_t>(y) * targetLine, static_cast<size_t>(width) * 4);
  }
  return true;
}

bool Yuv420Scaler::Scale(AVPixelFormat format, const uint8_t* const srcData[4], const int srcLines[4], int srcWidth,
                         int srcHeight, uint8_t* dst, int dstLine, int width, int height, int rowRoom) {
  return ScalePlanes(format, srcData, srcLines, srcWidth, srcHeight, width, height) &&
         Convert(dst, dstLine, width, height, rowRoom);
}

}  // namespace orvo::ddraw::detail
