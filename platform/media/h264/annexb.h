// NAL units of an Annex B byte stream (start codes 00 00 01 or 00 00 00 01).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace UMC::detail {

struct NalUnit {
  const uint8_t* data;  // the NAL header byte and what follows
  size_t size;
  int type;  // nal_unit_type: 7 SPS, 8 PPS, 5 IDR slice, 6 SEI
};

std::vector<NalUnit> SplitAnnexB(const uint8_t* data, size_t size);

}  // namespace UMC::detail
