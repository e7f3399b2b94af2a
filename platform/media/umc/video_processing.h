// Colour conversion and resizing of one picture into another (the
// decoder's post-processing stage).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/umc/media_data.h"

namespace UMC {

class BaseCodecParams {
 public:
  virtual ~BaseCodecParams() = default;
  int numThreads = 0;
};

class VideoProcessingParams : public BaseCodecParams {
 public:
  // 1: convert the colour format and the size into the output picture;
  // 0: only copy a picture of the output's format and size.
  uint32_t conversion = 0;
  uint32_t deinterlacing = 0;
  uint32_t cropping = 0;
};

class VideoProcessing {
 public:
  VideoProcessing();
  virtual ~VideoProcessing();
  VideoProcessing(const VideoProcessing&) = delete;
  VideoProcessing& operator=(const VideoProcessing&) = delete;

  // kStatusNullPointer unless given a VideoProcessingParams.
  virtual Status SetParams(BaseCodecParams* params);
  // Writes `in` (a VideoData) into the planes of `out` (a VideoData with
  // planes): studio-range output from studio- or full-range input, any
  // planar 4:2:0, 4:2:2 or 4:4:4 input. kStatusNullPointer for a missing
  // picture or planes, kStatusUnsupportedFormat for a format it cannot
  // convert.
  virtual Status GetFrame(MediaData* in, MediaData* out);
  virtual Status Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace UMC
