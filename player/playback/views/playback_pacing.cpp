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
  double intervalMs = 0;
  if (previous_ > 0 && speed > 0) intervalMs = static_cast<double>(t - previous_) * 10.0 / speed;
  const double elapsedMs = static_cast<DWORD>(clock_() - point_);
  previous_ = t;
  const double waitMs = intervalMs - elapsedMs;
  if (waitMs > 0 && waitMs < MAX_RECORDED_PAUSE_SECONDS * 1000.0) return static_cast<DWORD>(waitMs);
  return 0;
}

void RecordedTimePacer::Mark() { point_ = clock_(); }
