// Posted messages from busy workers: the UI thread runs them in batches on
// its tick (its own binary: a tick left running would change the count of
// queued calls the present tests read).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"

using orvo::test::PumpUntil;
using orvo::test::TestWindow;

namespace {

constexpr UINT WM_TEST = WM_USER + 1;

}  // namespace

TEST(PostedBurst, PostsOfBusyWorkersArriveOnceInOrderAndAPostAfterTheBurstArrivesToo) {
  // Posts this frequent are run in batches on the UI thread's tick: none may
  // be lost or reordered, and the tick must give way when the posts stop.
  TestWindow window;
  constexpr int kWorkers = 4;
  constexpr int kPosts = 500;
  constexpr int kPings = 100;
  std::atomic<int> pings{0};
  window.onMessage = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_TEST + 2) ++pings;
    return 0;
  };
  std::vector<std::thread> workers;
  // One worker posts each message after the last arrived: the UI thread runs
  // often enough to batch.
  workers.emplace_back([hwnd = window.GetSafeHwnd(), &pings] {
    const auto giveUp = std::chrono::steady_clock::now() + orvo::test::kConditionWait;
    for (int i = 0; i < kPings && std::chrono::steady_clock::now() < giveUp; ++i) {
      PostMessageW(hwnd, WM_TEST + 2, 0, i);
      while (pings <= i && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    }
  });
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([hwnd = window.GetSafeHwnd(), w] {
      for (int i = 0; i < kPosts; ++i) PostMessageW(hwnd, WM_TEST, w, i);
    });
  }
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_TEST) == kWorkers * kPosts && pings == kPings; }));
  for (auto& worker : workers) worker.join();
  int next[kWorkers] = {};
  for (const auto& m : window.received()) {
    if (m.message != WM_TEST) continue;
    ASSERT_LT(m.wParam, static_cast<WPARAM>(kWorkers));
    EXPECT_EQ(m.lParam, next[m.wParam]++) << "worker " << m.wParam;
  }
  std::thread late([hwnd = window.GetSafeHwnd()] { PostMessageW(hwnd, WM_TEST + 1, 0, 0); });
  late.join();
  EXPECT_TRUE(window.WaitFor(WM_TEST + 1));
  EXPECT_EQ(window.Count(WM_TEST), kWorkers * kPosts);
}
