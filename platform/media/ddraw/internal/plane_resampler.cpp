#include "platform/media/ddraw/internal/plane_resampler.h"

#include <libyuv/planar_functions.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVO_ROW_VECTORS 1
#endif

namespace orvo::ddraw::detail {
namespace {

constexpr int kNearestFrom = 2;
constexpr int kColumnOne = 64;  // a column weight of one
constexpr int kGroup = 8;       // destination columns per vector step
// Destination rows ahead whose source rows are asked for early, and the
// cache line's size.
constexpr int kPrefetchRows = 2;
constexpr int kCacheLine = 64;

// Where destination pixel `i` takes its value from, `scale` source pixels
// a destination pixel along a line of `source` pixels: the first of the
// two source pixels and the second's weight in `one`ths (0 at nearest
// sampling, or where the first is the line's last).
struct Tap {
  int first;
  int weight;
};
Tap TapOf(int i, double scale, int source, bool nearest, int one) {
  if (nearest) return {std::min(static_cast<int>((i + 0.5) * scale), source - 1), 0};
  const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(source - 1));
  Tap tap{static_cast<int>(at), static_cast<int>(std::lround((at - static_cast<int>(at)) * one))};
  if (tap.weight == one) ++tap.first, tap.weight = 0;
  if (tap.first >= source - 1) tap = {source - 1, 0};
  return tap;
}

#ifdef ORVO_ROW_VECTORS
__attribute__((target("ssse3"))) void FilterGroups(const uint8_t* from, uint8_t* to,
                                                   const std::vector<ColumnGroup>& groups) {
  const __m128i round = _mm_set1_epi16(kColumnOne / 2);
  for (const ColumnGroup& group : groups) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + group.base));
    const __m128i pairs = _mm_shuffle_epi8(source, _mm_load_si128(reinterpret_cast<const __m128i*>(group.pairs)));
    const __m128i sums = _mm_maddubs_epi16(pairs, _mm_load_si128(reinterpret_cast<const __m128i*>(group.weights)));
    const __m128i pixels = _mm_srli_epi16(_mm_add_epi16(sums, round), 6);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(pixels, pixels));
    to += kGroup;
  }
}

bool HasRowVectors() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

void PlaneResampler::Prepare(int srcWidth, int srcHeight, int width, int height, double xScale, double yScale) {
  if (srcWidth == srcWidth_ && srcHeight == srcHeight_ && width == width_ && height == height_ && xScale == xScale_ &&
      yScale == yScale_)
    return;
  srcWidth_ = srcWidth, srcHeight_ = srcHeight, width_ = width, height_ = height, xScale_ = xScale, yScale_ = yScale;
  Begin();
  for (Kept& kept : kept_) kept.pixels.assign(static_cast<size_t>(width) + kGroup, 0);
  blended_.assign(static_cast<size_t>(width) + kGroup, 0);

  nearestColumns_ = xScale >= kNearestFrom;
  identityColumns_ = srcWidth == width && xScale == 1.0;
  left_.assign(static_cast<size_t>(width), 0);
  weight_.assign(static_cast<size_t>(width), 0);
  for (int x = 0; x < width; ++x) {
    const Tap tap = TapOf(x, xScale, srcWidth, nearestColumns_, kColumnOne);
    left_[x] = tap.first;
    weight_[x] = static_cast<uint8_t>(tap.weight);
  }
  // Groups of eight columns whose source pairs lie within 16 bytes that
  // can be read; the columns from the first group that cannot are filtered
  // one by one.
  groups_.clear();
  groupColumns_ = 0;
  for (int x = 0; !nearestColumns_ && x + kGroup <= width; x += kGroup) {
    ColumnGroup group{};
    group.base = left_[x];
    bool fits = group.base + 16 <= srcWidth;
    for (int i = 0; fits && i < kGroup; ++i) {
      const int left = left_[x + i] - group.base;
      const int right = std::min(left_[x + i] + 1, srcWidth - 1) - group.base;
      fits = right < 16;
      group.pairs[2 * i] = static_cast<uint8_t>(left);
      group.pairs[2 * i + 1] = static_cast<uint8_t>(right);
      group.weights[2 * i] = static_cast<int8_t>(kColumnOne - weight_[x + i]);
      group.weights[2 * i + 1] = static_cast<int8_t>(weight_[x + i]);
    }
    if (!fits) break;
    groups_.push_back(group);
    groupColumns_ = x + kGroup;
  }

  spanStart_ = identityColumns_ ? 0 : left_[0];
  spanBytes_ = identityColumns_ ? srcWidth : std::min(left_[width - 1] + 2, srcWidth) - spanStart_;

  top_.assign(static_cast<size_t>(height), 0);
  rowWeight_.assign(static_cast<size_t>(height), 0);
  const bool nearestRows = yScale >= kNearestFrom;
  for (int y = 0; y < height; ++y) {
    const Tap tap = TapOf(y, yScale, srcHeight, nearestRows, 256);
    top_[y] = tap.first;
    rowWeight_[y] = tap.weight;
  }
}

void PlaneResampler::FilterColumns(const uint8_t* from, uint8_t* to) const {
  int x = 0;
  if (nearestColumns_) {
    for (; x < width_; ++x) to[x] = from[left_[x]];
    return;
  }
#ifdef ORVO_ROW_VECTORS
  if (HasRowVectors() && !groups_.empty()) {
    FilterGroups(from, to, groups_);
    x = groupColumns_;
  }
#endif
  for (; x < width_; ++x) {
    const int left = left_[x];
    const int right = std::min(left + 1, srcWidth_ - 1);
    to[x] = static_cast<uint8_t>((from[left] * (kColumnOne - weight_[x]) + from[right] * weight_[x] + kColumnOne / 2) /
                                 kColumnOne);
  }
}

const uint8_t* PlaneResampler::Columns(const uint8_t* src, int srcLine, int row) {
  const uint8_t* from = src + static_cast<ptrdiff_t>(row) * srcLine;
  if (identityColumns_) return from;
  Kept& kept = kept_[row & 1];
  if (kept.row != row) {
    FilterColumns(from, kept.pixels.data());
    kept.row = row;
  }
  return kept.pixels.data();
}

void PlaneResampler::Prefetch(const uint8_t* src, int srcLine, int y) const {
  if (y >= height_) return;
  const int last = rowWeight_[y] ? top_[y] + 1 : top_[y];
  for (int row = top_[y]; row <= last; ++row) {
    if (kept_[row & 1].row == row) continue;
    const uint8_t* from = src + static_cast<ptrdiff_t>(row) * srcLine + spanStart_;
    for (int offset = 0; offset < spanBytes_; offset += kCacheLine) __builtin_prefetch(from + offset);
  }
}

const uint8_t* PlaneResampler::Row(const uint8_t* src, int srcLine, int y) {
  // A decoded picture is mostly out of the cache by the time it is shown,
  // and a reduced row reads only a few bytes of each line it touches: the
  // rows further down are asked for while this one is made, or every row
  // would wait on memory (nearest sampling spent most of its time so).
  if (y == 0)
    for (int ahead = 0; ahead < kPrefetchRows; ++ahead) Prefetch(src, srcLine, ahead);
  Prefetch(src, srcLine, y + kPrefetchRows);
  const int top = top_[y];
  const int weight = rowWeight_[y];
  const uint8_t* upper = Columns(src, srcLine, top);
  if (weight == 0) return upper;
  const uint8_t* lower = Columns(src, srcLine, top + 1);
  libyuv::InterpolatePlane(upper, 0, lower, 0, blended_.data(), 0, width_, 1, weight);
  return blended_.data();
}

}  // namespace orvo::ddraw::detail
