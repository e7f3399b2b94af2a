// The decoder's post-processing stage that also adds up the time spent
// converting pictures.
#pragma once

#include "platform/media/umc/video_processing.h"

class TimedColorConverter : public UMC::VideoProcessing {
 public:
  // Runs the base conversion and adds its duration; the base status is
  // returned unchanged.
  UMC::Status GetFrame(UMC::MediaData* in, UMC::MediaData* out) override;
  double ConversionSeconds() const { return seconds_; }

 private:
  double seconds_ = 0.0;
};
