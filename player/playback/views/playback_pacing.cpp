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
  const double t = time + hundredths / 100.0;
  double interval = 0;
  if (previous_ > 0 && speed > 0) interval = (t - previous_) / speed;
  const double elapsed = static_cast<DWORD>(clock_() - point_) / 1000.0;
  previous_ = t;
  const double wait = interval - elapsed;
  if (wait > 0 && wait < MAX_RECORDED_PAUSE_SECONDS) return static_cast<DWORD>(wait * 1000.0);
  return 0;
}

void RecordedTimePacer::Mark() { point_ = clock_(); }
