// What the kit reads from a sequence parameter set: the displayed picture
// size (after cropping), chroma format, depth, range and frame rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace UMC::detail {

struct SpsInfo {
  int profile = 0;
  int chromaFormat = 1;  // 0 monochrome, 1 4:2:0, 2 4:2:2, 3 4:4:4
  int bitDepth = 8;
  int width = 0;
  int height = 0;
  bool fullRange = false;
  double frameRate = 0.0;  // 0 when the stream gives no timing
};

// `nal` starts at the NAL header byte (type 7). False for a unit that is
// not a well-formed SPS.
bool ParseSps(const uint8_t* nal, size_t size, SpsInfo* info);

}  // namespace UMC::detail
