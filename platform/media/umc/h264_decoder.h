// H.264 decoding in the kit's shape over libavcodec.
//
// Init reads the parameter sets from the access unit in the parameters'
// input (without consuming it), so GetInfo reports the picture size, colour
// format and frame rate before the first picture. GetFrame feeds one access
// unit and writes at most one picture per call through the post-processing
// stage: kStatusOk with a picture, kStatusNeedMoreData without one, another
// status for an error. A null input drains the pictures the decoder still
// holds. Decoding adds no frame of delay (slice threads or one thread).
#pragma once

#include <memory>

#include "platform/media/umc/media_data.h"
#include "platform/media/umc/video_processing.h"

namespace UMC {

constexpr int kStreamTypeH264 = 384;

struct VideoStreamInfo {
  int streamType = 0;
  int width = 0;
  int height = 0;
  ColorFormat colorFormat = YUV420;
  double frameRate = 0.0;
};

class VideoDecoderParams : public BaseCodecParams {
 public:
  VideoStreamInfo info;
  uint32_t flags = 0;
  double playbackRate = 1.0;
  MediaData* input = nullptr;                 // holds the unit with the parameter sets
  VideoProcessing* postProcessing = nullptr;  // null: a plain converter of the kit's own
};

class H264VideoDecoder {
 public:
  H264VideoDecoder();
  virtual ~H264VideoDecoder();
  H264VideoDecoder(const H264VideoDecoder&) = delete;
  H264VideoDecoder& operator=(const H264VideoDecoder&) = delete;

  // kStatusNullPointer without parameters or input data; kStatusNeedMoreData
  // when the input holds no usable sequence parameter set; kStatusFailed
  // when the codec does not open.
  virtual Status Init(BaseCodecParams* params);
  // kStatusNotInitialized before a successful Init.
  virtual Status GetInfo(BaseCodecParams* params);
  virtual Status GetFrame(MediaData* in, MediaData* out);
  virtual Status Close();
  // Forgets every held picture and reference (the next unit should start
  // with an IDR picture).
  virtual Status Reset();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace UMC
