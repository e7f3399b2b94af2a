#include "platform/media/umc/video_processing.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/media/umc/av_picture.h"

namespace UMC {

using detail::AvPicture;

struct VideoProcessing::Impl {
  VideoProcessingParams params;
  SwsContext* scaler = nullptr;
  ~Impl() { sws_freeContext(scaler); }
};

namespace {

bool IsRgb(AVPixelFormat format) { return format == AV_PIX_FMT_RGB565LE; }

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

  const bool sameRange = s.fullRange == d.fullRange || IsRgb(d.format);
  if (s.format == d.format && s.width == d.width && s.height == d.height && sameRange) {
    av_image_copy(d.data, d.linesize, const_cast<const uint8_t**>(s.data), s.linesize, s.format, s.width, s.height);
    return kStatusOk;
  }
  if (impl_->params.conversion == 0) return kStatusUnsupportedFormat;

  impl_->scaler = sws_getCachedContext(impl_->scaler, s.width, s.height, s.format, d.width, d.height, d.format,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!impl_->scaler) return kStatusUnsupportedFormat;
  const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
  sws_setColorspaceDetails(impl_->scaler, coefficients, s.fullRange ? 1 : 0, coefficients, d.fullRange ? 1 : 0, 0,
                           1 << 16, 1 << 16);
  const int rows = sws_scale(impl_->scaler, s.data, s.linesize, 0, s.height, d.data, d.linesize);
  return rows > 0 ? kStatusOk : kStatusFailed;
}

Status VideoProcessing::Close() {
  sws_freeContext(impl_->scaler);
  impl_->scaler = nullptr;
  return kStatusOk;
}

}  // namespace UMC
