// One plane of a picture resized row by row: each destination row is made
// when asked for, from at most two source rows, so a whole scaled plane is
// never held. Small changes of size filter bilinearly; a reduction of 2 or
// more samples the nearest pixel that way (a two-tap filter there skips
// most pixels anyway, and nearest sampling reads only the rows it takes).
// Internal to the blitter.
//
// Not thread-safe: one per plane of a scaler.
#pragma once

#include <cstdint>
#include <vector>

namespace orvo::ddraw::detail {

// Eight destination columns from 16 source bytes at `base`: the byte pairs
// to take and their weights in 64ths (for the vector code).
struct ColumnGroup {
  int base;
  alignas(16) uint8_t pairs[16];
  alignas(16) int8_t weights[16];
};

class PlaneResampler {
 public:
  // For a plane of srcWidth x srcHeight made width x height (each >= 1),
  // `xScale` and `yScale` source pixels a destination pixel each way (a
  // subsampled plane takes the full plane's, so that its samples stay
  // under the full plane's pixels whatever the rounding of its size).
  void Prepare(int srcWidth, int srcHeight, int width, int height, double xScale, double yScale);
  // A new picture: rows kept from the last one are stale.
  void Begin() { kept_[0].row = kept_[1].row = -1; }
  // Destination row `y` (rows asked for in rising order give the best
  // reuse) of the plane at `src`, rows `srcLine` bytes apart: `width`
  // bytes, valid until the next call (it may point into the source).
  const uint8_t* Row(const uint8_t* src, int srcLine, int y);

 private:
  // Source row `row` at the destination's width.
  const uint8_t* Columns(const uint8_t* src, int srcLine, int row);
  // Asks the cache for the source rows of destination row `y` (if any).
  void Prefetch(const uint8_t* src, int srcLine, int y) const;
  void FilterColumns(const uint8_t* from, uint8_t* to) const;

  int srcWidth_ = 0, srcHeight_ = 0, width_ = 0, height_ = 0;
  double xScale_ = 0, yScale_ = 0;
  bool nearestColumns_ = false;
  bool identityColumns_ = false;
  // Per destination column: left source column and the right one's weight
  // in 64ths (bilinear), or the source column (nearest).
  std::vector<int> left_;
  std::vector<uint8_t> weight_;
  std::vector<ColumnGroup> groups_;
  int groupColumns_ = 0;  // columns the groups cover
  // The bytes of a source row that the columns read.
  int spanStart_ = 0, spanBytes_ = 0;
  // Per destination row: upper source row and the lower one's weight in
  // 256ths (0: the upper row alone).
  std::vector<int> top_;
  std::vector<int> rowWeight_;
  struct Kept {
    int row = -1;
    std::vector<uint8_t> pixels;
  };
  Kept kept_[2];  // the source rows last filtered, by the row's parity
  std::vector<uint8_t> blended_;
};

}  // namespace orvo::ddraw::detail
