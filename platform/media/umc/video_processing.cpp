/*
 * Copies or converts one VideoData picture into the planes of another. GetFrame wraps both
 * pictures as AvPicture views. Equal format and size get a plain plane copy, or the source's
 * shared 4:2:0 planes are handed to an adopting destination. Anything else needs params.conversion
 * set by SetParams. The only state kept between calls is the scaler context: sws_getCachedContext
 * reuses it while sizes and formats stay the same, and Close frees it.
 */
#include "platform/media/umc/video_processing.h"

#include <array>
#include <cstddef>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/media/umc/internal/av_picture.h"

namespace UMC {

using detail::AvPicture;

struct VideoProcessing::Impl {
  VideoProcessingParams params;
  SwsContext* scaler = nullptr;
  ~Impl() { sws_freeContext(scaler); }
};

namespace {

bool IsRgb(AVPixelFormat format) { return format == AV_PIX_FMT_RGB565LE; }

bool IsPacked(ColorFormat format) { return format == YUY2 || format == UYVY || format == RGB565; }

// Full range (0..255) to studio range: luma 16..235, chroma 16..240. The
// scaler leaves the range alone when it only copies planes, so this is
// done here for every planar output.
void CompressRange(VideoData& picture) {
  // Built once, on first use. Table 0 maps luma: 0 becomes 16, and 255 becomes
  // 16+(55845+127)/255=235. Table 1 maps both chroma planes, rounding away from 128 before the
  // division truncates toward zero: 0 becomes 128-28799/255=16, and 255 becomes 128+28575/255=240.
  static const auto tables = [] {
    std::array<std::array<uint8_t, 256>, 2> t{};
    for (int v = 0; v < 256; ++v) {
      t[0][v] = static_cast<uint8_t>(16 + (v * 219 + 127) / 255);
      t[1][v] = static_cast<uint8_t>(128 + ((v - 128) * 224 + (v >= 128 ? 127 : -127)) / 255);
    }
    return t;
  }();
  for (int p = 0; p < picture.GetNumPlanes(); ++p) {
    const auto& table = tables[p == 0 ? 0 : 1];
    const int bytes = picture.GetPlaneWidth(p) * picture.GetPlaneBytesPerPixel(p);
    for (int y = 0; y < picture.GetPlaneHeight(p); ++y) {
      // Rows are walked by pitch, so padding past the plane width is left as it is.
      uint8_t* row = picture.GetPlanePointer(p) + static_cast<ptrdiff_t>(y) * picture.GetPlanePitch(p);
      for (int x = 0; x < bytes; ++x) row[x] = table[row[x]];
    }
  }
}

// Lets a destination that can take them over (a renderer surface) keep
// the source's shared planes instead of a copy; the destination then
// describes those planes. Only 4:2:0 planes qualify, with no change.
bool HandOver(const VideoData& src, VideoData& dst) {
  PlaneAdopter* adopter = dst.GetAdopter();
  const auto planar420 = [](ColorFormat f) { return f == YV12 || f == YUV420; };
  if (!adopter || !src.GetPlaneOwner() || !planar420(src.GetColorFormat()) || !planar420(dst.GetColorFormat()))
    return false;
  // YV12 holds V before U.
  const bool swap = (src.GetColorFormat() == YV12) != (dst.GetColorFormat() == YV12);
  uint8_t* planes[3];
  int pitches[3];
  for (int i = 0; i < 3; ++i) {
    const int from = swap && i > 0 ? 3 - i : i;
    planes[i] = src.GetPlanePointer(from);
    pitches[i] = src.GetPlanePitch(from);
  }
  // dst is rewritten only when the adopter accepts the planes; on refusal dst keeps its own planes
  // and GetFrame copies into them.
  if (!adopter->AdoptPlanes(planes, pitches, src.GetWidth(), src.GetHeight(), src.GetPlaneOwner())) return false;
  for (int i = 0; i < 3; ++i) {
    dst.SetPlanePointer(planes[i], i);
    dst.SetPlanePitch(pitches[i], i);
  }
  return true;
}

}  // namespace

VideoProcessing::VideoProcessing() : impl_(std::make_unique<Impl>()) {}
VideoProcessing::~VideoProcessing() = default;

Status VideoProcessing::SetParams(BaseCodecParams* params) {
  auto* p = dynamic_cast<VideoProcessingParams*>(params);
  if (!p) return kStatusNullPointer;
  impl_->params = *p;
  return kStatusOk;
}

Status VideoProcessing::GetFrame(MediaData* in, MediaData* out) {
  auto* src = dynamic_cast<VideoData*>(in);
  auto* dst = dynamic_cast<VideoData*>(out);
  if (!src || !dst) return kStatusNullPointer;
  AvPicture s, d;
  if (!src->HasPlanes() || !dst->HasPlanes()) return kStatusNullPointer;
  if (!detail::ToAvPicture(*src, &s) || !detail::ToAvPicture(*dst, &d)) return kStatusUnsupportedFormat;
  dst->SetTime(src->GetTime());
  dst->SetFrameType(src->GetFrameType());

  // Full-range input into studio-range planar YUV output: the pixels pass unchanged through the
  // copy or the scaler, and CompressRange maps them afterwards.
  const bool compress = s.fullRange && !d.fullRange && !IsRgb(d.format) && !IsPacked(dst->GetColorFormat());
  // RGB output counts as matching for any source range, so a same-size RGB565LE picture is copied
  // byte for byte.
  const bool sameRange = s.fullRange == d.fullRange || IsRgb(d.format) || compress;
  if (s.format == d.format && s.width == d.width && s.height == d.height && sameRange) {
    // Handing over is tried only when no range mapping follows, because CompressRange writes into
    // dst's planes.
    if (s.fullRange == d.fullRange && HandOver(*src, *dst)) return kStatusOk;
    av_image_copy(d.data, d.linesize, const_cast<const uint8_t**>(s.data), s.linesize, s.format, s.width, s.height);
    if (compress) CompressRange(*dst);
    return kStatusOk;
  }
  if (impl_->params.conversion == 0) return kStatusUnsupportedFormat;

  impl_->scaler = sws_getCachedContext(impl_->scaler, s.width, s.height, s.format, d.width, d.height, d.format,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!impl_->scaler) return kStatusUnsupportedFormat;
  const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
  // With compress set, the scaler is told both sides are studio range, so it leaves the levels
  // alone and CompressRange does the mapping.
  const int srcRange = s.fullRange && !compress ? 1 : 0;
  // Brightness 0, with contrast and saturation of 1<<16 (1.0 in 16.16 fixed point), leaves the
  // levels as they are.
  sws_setColorspaceDetails(impl_->scaler, coefficients, srcRange, coefficients, d.fullRange ? 1 : 0, 0, 1 << 16,
                           1 << 16);
  const int rows = sws_scale(impl_->scaler, s.data, s.linesize, 0, s.height, d.data, d.linesize);
  if (rows <= 0) return kStatusFailed;
  if (compress) CompressRange(*dst);
  return kStatusOk;
}

Status VideoProcessing::Close() {
  // The next GetFrame that needs scaling builds a fresh context from the null pointer.
  sws_freeContext(impl_->scaler);
  impl_->scaler = nullptr;
  return kStatusOk;
}

}  // namespace UMC
