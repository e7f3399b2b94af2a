// How long the playback threads wait between pictures. The JPEG view waits
// a fixed 1000 / (frame rate x speed) milliseconds after each picture; the
// video view follows the frames' recorded time stamps, divided by the
// speed, less the time already spent since the last picture, and never
// waits for a recorded gap of 1.5 s or more (a pause in the recording).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/wintypes.h"

// Milliseconds after each JPEG picture, cut to a whole number. A frame
// rate or speed that is not positive counts as one picture a second.
DWORD JpegFramePauseMs(int frameRate, double speed);

// The longest wait that follows the time stamps.
constexpr double MAX_RECORDED_PAUSE_SECONDS = 1.5;

class RecordedTimePacer {
 public:
  // A millisecond clock (timeGetTime by default; tests give their own).
  using Clock = std::function<DWORD()>;
  explicit RecordedTimePacer(Clock clock = {});

  // The wait before going on after the frame recorded at `time` and
  // `hundredths` was shown: (time - previous frame's time) / speed less
  // what passed since the last pacing point, when the recorded gap is
  // below 1.5 s and the wait positive; else 0. The frame becomes the
  // previous one.
  DWORD PauseAfter(uint32_t time, uint32_t hundredths, double speed);
  // The pacing point moves to now (after the wait).
  void Mark();

 private:
  Clock clock_;
  int64_t previous_ = 0;  // hundredths of a second
  DWORD point_ = 0;
};
