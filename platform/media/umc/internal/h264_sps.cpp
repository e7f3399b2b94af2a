// A sequence parameter set reader after ITU-T H.264 section 7.3.2.1.
#include "platform/media/umc/internal/h264_sps.h"

#include <vector>

namespace UMC::detail {
namespace {

// Reads bits most significant first from its own copy of the bytes. A read past the end yields 0
// and clears ok(), so a parse can run on and check ok() once.
class BitReader {
 public:
  explicit BitReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool ok() const { return ok_; }
  uint32_t Bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | Bit();
    return v;
  }
  uint32_t Bit() {
    if (pos_ >= bytes_.size() * 8) {
      ok_ = false;
      return 0;
    }
    const uint32_t bit = (bytes_[pos_ / 8] >> (7 - pos_ % 8)) & 1;
    ++pos_;
    return bit;
  }
  // Counts the leading zero bits, then reads that many bits after the 1. For example, 00101 gives
  // 2 zeros, so the result is 3 + 1 = 4. More than 31 zeros would overflow the shift, so they mark
  // the data bad.
  uint32_t Ue() {
    int zeros = 0;
    while (ok_ && Bit() == 0) {
      if (++zeros > 31) {
        ok_ = false;
        return 0;
      }
    }
    return ((1u << zeros) - 1) + Bits(zeros);
  }
  // Maps 1, 2, 3, 4 to 1, -1, 2, -2, and 0 to 0.
  int32_t Se() {
    const uint32_t k = Ue();
    return (k & 1) ? static_cast<int32_t>((k + 1) / 2) : -static_cast<int32_t>(k / 2);
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// The payload without emulation-prevention bytes (00 00 03 -> 00 00).
std::vector<uint8_t> Unescape(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(size);
  int zeros = 0;
  for (size_t i = 0; i < size; ++i) {
    // zeros counts the zero bytes kept in a row. A 3 after two or more of them is dropped and the
    // count restarts, so 00 00 03 00 yields 00 00 00.
    if (zeros >= 2 && data[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = data[i] == 0 ? zeros + 1 : 0;
    out.push_back(data[i]);
  }
  return out;
}

// Decodes the deltas only to move the reader past the list. Once next is 0, no more deltas are
// read for the remaining entries.
void SkipScalingList(BitReader& r, int count) {
  int last = 8, next = 8;
  for (int j = 0; j < count; ++j) {
    if (next != 0) next = (last + r.Se() + 256) % 256;
    last = next == 0 ? last : next;
  }
}

// Only for these profile values does the set carry the chroma, depth and scaling-list fields. For
// the others, the defaults (4:2:0, depth 8) stand.
bool HasChromaFields(int profile) {
  switch (profile) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
      return true;
    default:
      return false;
  }
}

void ReadVui(BitReader& r, SpsInfo* info) {
  if (r.Bit()) {  // aspect_ratio_info_present_flag
    // Only the value 255 is followed by 32 more bits, which are skipped.
    if (r.Bits(8) == 255) r.Bits(32);
  }
  if (r.Bit()) r.Bit();  // overscan
  if (r.Bit()) {         // video_signal_type_present_flag
    r.Bits(3);
    info->fullRange = r.Bit() != 0;
    if (r.Bit()) r.Bits(24);
  }
  if (r.Bit()) {  // chroma_loc_info_present_flag
    r.Ue();
    r.Ue();
  }
  if (r.Bit()) {  // timing_info_present_flag
    // Nothing after the timing fields is read.
    const uint32_t unitsInTick = r.Bits(32);
    const uint32_t timeScale = r.Bits(32);
    // For example, timeScale 60000 and unitsInTick 1001 give 60000 / 2002, about 29.97.
    if (r.ok() && unitsInTick > 0) info->frameRate = static_cast<double>(timeScale) / (2.0 * unitsInTick);
  }
}

}  // namespace

bool ParseSps(const uint8_t* nal, size_t size, SpsInfo* info) {
  // Needs type 7 in the header byte and at least three payload bytes; the header byte is skipped
  // before unescaping.
  if (!nal || size < 4 || (nal[0] & 0x1F) != 7) return false;
  BitReader r(Unescape(nal + 1, size - 1));
  SpsInfo s;
  s.profile = static_cast<int>(r.Bits(8));
  r.Bits(16);  // constraint flags, level
  r.Ue();      // seq_parameter_set_id
  bool separateColourPlanes = false;
  if (HasChromaFields(s.profile)) {
    s.chromaFormat = static_cast<int>(r.Ue());
    if (s.chromaFormat == 3) separateColourPlanes = r.Bit() != 0;
    s.bitDepth = 8 + static_cast<int>(r.Ue());
    r.Ue();   // bit_depth_chroma_minus8
    r.Bit();  // qpprime_y_zero_transform_bypass_flag
    if (r.Bit()) {
      const int lists = s.chromaFormat != 3 ? 8 : 12;
      for (int i = 0; i < lists; ++i)
        if (r.Bit()) SkipScalingList(r, i < 6 ? 16 : 64);
    }
  }
  r.Ue();  // log2_max_frame_num_minus4
  const uint32_t pocType = r.Ue();
  if (pocType == 0) {
    r.Ue();
  } else if (pocType == 1) {
    r.Bit();
    r.Se();
    r.Se();
    const uint32_t cycle = r.Ue();
    // A larger cycle count rejects the set instead of being read.
    if (cycle > 255) return false;
    for (uint32_t i = 0; i < cycle; ++i) r.Se();
  }
  r.Ue();   // max_num_ref_frames
  r.Bit();  // gaps_in_frame_num_value_allowed_flag
  const uint32_t widthInMbs = r.Ue() + 1;
  const uint32_t heightInMapUnits = r.Ue() + 1;
  const uint32_t frameMbsOnly = r.Bit();
  if (!frameMbsOnly) r.Bit();  // mb_adaptive_frame_field_flag
  r.Bit();                     // direct_8x8_inference_flag
  uint32_t crop[4] = {0, 0, 0, 0};
  if (r.Bit())
    for (auto& c : crop) c = r.Ue();
  // This check runs before the VUI, so a read past the end or a dimension above 1024 units (16384
  // samples) rejects the set whatever follows.
  if (!r.ok() || widthInMbs > 1024 || heightInMapUnits > 1024) return false;
  if (r.Bit()) {
    // A damaged VUI leaves range and timing unknown, not the size.
    SpsInfo withVui = s;
    ReadVui(r, &withVui);
    if (r.ok()) s = withVui;
  }

  // Separate colour planes are cropped like monochrome.
  const int chromaArrayType = separateColourPlanes ? 0 : s.chromaFormat;
  const int cropUnitX = chromaArrayType == 0 ? 1 : (chromaArrayType == 3 ? 1 : 2);
  // For 4:2:0 frames the crop unit is 2 by 2. For example, 68 macroblock rows are 1088 rows, and a
  // bottom crop of 4 leaves 1088 - 2 * 4 = 1080.
  const int cropUnitY =
      (chromaArrayType == 0 ? 1 : (chromaArrayType == 1 ? 2 : 1)) * (2 - static_cast<int>(frameMbsOnly));
  const long width = static_cast<long>(widthInMbs) * 16 - cropUnitX * static_cast<long>(crop[0] + crop[1]);
  // Without frame_mbs_only the map units cover field pairs, so the height doubles, as does the
  // vertical crop unit.
  const long height =
      static_cast<long>(2 - frameMbsOnly) * heightInMapUnits * 16 - cropUnitY * static_cast<long>(crop[2] + crop[3]);
  // A crop as large as the coded size rejects the set.
  if (width <= 0 || height <= 0) return false;
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  *info = s;
  return true;
}

}  // namespace UMC::detail
