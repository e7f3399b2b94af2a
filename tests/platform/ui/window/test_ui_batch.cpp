// The UI thread's batches: a thread that waits for each of its requests is
// not held back to one request per period.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"
#include "tests/platform/ui/window/queued_calls.h"

namespace {

constexpr UINT WM_HANDED_OVER = WM_USER + 21;

// One thread posts and waits until its message was handled, again and
// again, as a playback view hands over each picture: every post wakes the
// UI thread at once (a queued call). Batched, the posts after the first few
// would wait for the period's tick, one a period.
TEST(UiBatch, AThreadThatWaitsForEachPostIsServedAtOnceEveryTime) {
  orvo::test::TestWindow window;
  orvo::test::QueuedCalls calls;
  const int before = calls.Deliver();
  constexpr int kPosts = 200;  // batches start after some 40 fast runs
  std::atomic<int> served{0};
  std::thread worker([&, hwnd = window.GetSafeHwnd()] {
    for (int i = 1; i <= kPosts; ++i) {
      PostMessageW(hwnd, WM_HANDED_OVER, 0, 0);
      while (served.load() < i) std::this_thread::yield();
    }
  });
  for (int i = 1; i <= kPosts; ++i) {
    if (!orvo::test::PumpUntil([&] { return window.Count(WM_HANDED_OVER) == i; })) break;
    served = i;
  }
  served = kPosts;  // the worker ends even when a post went missing
  worker.join();
  EXPECT_EQ(window.Count(WM_HANDED_OVER), kPosts);
  EXPECT_GE(calls.Deliver() - before, kPosts) << "posts waited for the batches' tick";
}

}  // namespace
