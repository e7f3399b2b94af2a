#include <gtest/gtest.h>

#include "player/playback/views/playback_pacing.h"

namespace {

TEST(PlaybackPacing, JpegPauseFollowsRateAndSpeed) {
  struct Case {
    int rate;
    double speed;
    DWORD pause;
  } cases[] = {{5, 2.0, 100}, {5, 1.0, 200}, {5, 0.125, 1600}, {30, 1.0, 33}, {0, 1.0, 1000}, {5, 0.0, 1000}};
  for (const Case& c : cases) EXPECT_EQ(JpegFramePauseMs(c.rate, c.speed), c.pause) << c.rate << " x " << c.speed;
}

// Recorded time stamps, divided by the speed, less the time already spent;
// the first frame and a recorded gap of 1.5 s or more are not waited for,
// however slow the speed makes the frames due.
TEST(PlaybackPacing, VideoPauseFollowsTheRecordedTimes) {
  DWORD now = 5000;
  RecordedTimePacer pacer([&] { return now; });
  EXPECT_EQ(pacer.PauseAfter(1000, 0, 2.0), 0u);  // the first frame
  pacer.Mark();
  now += 5;
  EXPECT_EQ(pacer.PauseAfter(1000, 4, 2.0), 15u);  // 40 ms apart at speed 2: due after 20 ms, 5 passed
  pacer.Mark();
  now += 30;
  EXPECT_EQ(pacer.PauseAfter(1000, 8, 2.0), 0u);  // already late
  pacer.Mark();
  EXPECT_EQ(pacer.PauseAfter(1010, 8, 1.0), 0u);  // a 10 s gap in the recording
  pacer.Mark();
  EXPECT_EQ(pacer.PauseAfter(1011, 8, 1.0), 1000u);
  pacer.Mark();
  EXPECT_EQ(pacer.PauseAfter(1012, 8, 0.5), 2000u);  // 1 s at half speed: due after 2 s
  pacer.Mark();
  EXPECT_EQ(pacer.PauseAfter(1012, 28, 0.125), 1600u);  // five pictures a second at the slowest speed
  pacer.Mark();
  EXPECT_EQ(pacer.PauseAfter(1014, 28, 0.125), 0u);  // a 2 s gap in the recording
}

}  // namespace
