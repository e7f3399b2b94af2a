// The UI thread's batches: a thread that waits for each of its requests is
// not held back to one request per period.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/window/messages.h"
#include "platform/ui/window/internal/ui_batch.h"
#include "rigs/test_window.h"

namespace {

constexpr UINT WM_HANDED_OVER = WM_USER + 21;
constexpr UINT WM_PAGE_NOTE = WM_USER + 22;

// One thread posts and waits until its message was handled, again and
// again, as a playback view hands over each picture: the UI thread never
// batches it, also while it posts to itself beside it (a page's handler).
// Batched, its posts after the first few would wait for the period's tick,
// one a period.
TEST(UiBatch, AThreadThatWaitsForEachPostIsServedAtOnceEveryTime) {
  for (const bool uiThreadPostsToo : {false, true}) {
    SCOPED_TRACE(uiThreadPostsToo ? "the UI thread posts too" : "one thread alone");
    orvo::test::TestWindow window;
    constexpr int kPosts = 200;  // batches start after some 40 fast runs
    std::atomic<int> served{0};
    bool batched = false;
    std::thread worker([&, hwnd = window.GetSafeHwnd()] {
      for (int i = 1; i <= kPosts; ++i) {
        PostMessageW(hwnd, WM_HANDED_OVER, 0, 0);
        while (served.load() < i) std::this_thread::yield();
      }
    });
    for (int i = 1; i <= kPosts; ++i) {
      if (!orvo::test::PumpUntil([&] { return window.Count(WM_HANDED_OVER) == i; })) break;
      if (uiThreadPostsToo) PostMessageW(window.GetSafeHwnd(), WM_PAGE_NOTE, 0, 0);
      batched = batched || orvo::ui::UiBatchTickingForTesting();
      served = i;
    }
    served = kPosts;  // the worker ends even when a post went missing
    worker.join();
    EXPECT_EQ(window.Count(WM_HANDED_OVER), kPosts);
    EXPECT_FALSE(batched) << "its posts waited for the batches' tick";
  }
}

}  // namespace
