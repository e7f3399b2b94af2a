// What the benchmarks with view windows share: the UI thread's CPU time and
// its waits in Qt's event loop, as the player's UI thread waits. A loop
// that polls (the tests' PumpUntil wakes 1000 times a second) would charge
// its own wake-ups to the views: about 2 ms a picture at one live tile.
#pragma once

#include <time.h>

#include <QEventLoop>
#include <QTimer>

namespace orvo::bench {

// CPU seconds of the calling thread.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Runs the UI thread's event loop for `seconds`.
inline void RunEventLoopFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace orvo::bench
