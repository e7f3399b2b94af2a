#include "player/playback/views/playback_pacing.h"

#include "platform/base/thread.h"

DWORD JpegFramePauseMs(int frameRate, double speed) {
  const double perSecond = frameRate * speed;
  if (!(perSecond > 0)) return 1000;
  return static_cast<DWORD>(1000.0 / perSecond);
}

RecordedTimePacer::RecordedTimePacer(Clock clock) : clock_(clock ? std::move(clock) : Clock(&timeGetTime)) {
  point_ = clock_();
}

DWORD RecordedTimePacer::PauseAfter(uint32_t time, uint32_t hundredths, double speed) {
  // In hundredths, so the stamps' difference is exact.
  const int64_t t = static_cast<int64_t>(time) * 100 + hundredths;
  const int64_t recordedGap = previous_ > 0 ? t - previous_ : 0;
  const double elapsedMs = static_cast<DWORD>(clock_() - point_);
  previous_ = t;
  // A gap of 1.5 s or more is a pause in the recording, not waited for.
  // The bound applies to the recorded gap, not to the wait: at a slow
  // speed the frames of a few pictures a second are due more than 1.5 s
  // apart and must still be waited for.
  if (recordedGap <= 0 || recordedGap >= MAX_RECORDED_PAUSE_SECONDS * 100 || !(speed > 0)) return 0;
  const double waitMs = static_cast<double>(recordedGap) * 10.0 / speed - elapsedMs;
  return waitMs > 0 ? static_cast<DWORD>(waitMs) : 0;
}

void RecordedTimePacer::Mark() { point_ = clock_(); }
