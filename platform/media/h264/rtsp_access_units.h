// The shape in which RTSP access units reach the library's callers: Annex B
// with 4-byte start codes, parameter sets as units of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::rtsp {

using Unit = std::vector<uint8_t>;

struct SplitUnit {
  std::vector<Unit> parameterSets;  // each SPS (type 7) or PPS (type 8) NAL unit alone
  Unit rest;                        // the other NAL units of the access unit, empty when none
  bool hasIdr = false;              // a NAL unit of type 5 is among them
};

// Cuts an access unit in Annex B form (3- or 4-byte start codes) into its
// parameter sets and the rest, each NAL unit behind 00 00 00 01.
SplitUnit SplitAccessUnit(const uint8_t* data, size_t size);

}  // namespace orvo::rtsp
