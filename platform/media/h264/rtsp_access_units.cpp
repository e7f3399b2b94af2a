/*
 * Rewrites an Annex B access unit so every NAL unit sits behind a 4-byte start code. SPS and PPS
 * units are pulled out as separate units, and all the others are gathered into one.
 */
#include "platform/media/h264/rtsp_access_units.h"

#include "platform/media/h264/annexb.h"

namespace orvo::rtsp {
namespace {

void AppendNal(Unit& unit, const UMC::detail::NalUnit& nal) {
  static constexpr uint8_t kStartCode[] = {0, 0, 0, 1};
  unit.insert(unit.end(), kStartCode, kStartCode + 4);
  unit.insert(unit.end(), nal.data, nal.data + nal.size);
}

}  // namespace

SplitUnit SplitAccessUnit(const uint8_t* data, size_t size) {
  SplitUnit out;
  for (const UMC::detail::NalUnit& nal : UMC::detail::SplitAnnexB(data, size)) {
    if (nal.type == 7 || nal.type == 8) {
      AppendNal(out.parameterSets.emplace_back(), nal);
    } else {
      // Parameter sets never set hasIdr; only a type 5 slice does.
      out.hasIdr = out.hasIdr || nal.type == 5;
      AppendNal(out.rest, nal);
    }
  }
  return out;
}

}  // namespace orvo::rtsp
