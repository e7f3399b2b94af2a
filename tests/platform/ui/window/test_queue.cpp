// The posted-message queue: order, ranges, and what a destroyed window
// leaves behind.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"

using orvo::test::TestWindow;

namespace {

constexpr UINT WM_A = WM_USER + 1;
constexpr UINT WM_B = WM_USER + 2;
constexpr UINT WM_C = WM_USER + 3;

std::vector<std::pair<UINT, WPARAM>> Posted(const TestWindow& window) {
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const auto& m : window.received()) {
    if (m.message >= WM_A && m.message <= WM_C) got.emplace_back(m.message, m.wParam);
  }
  return got;
}

}  // namespace

TEST(Queue, PeekRemovesOnlyItsRangeAndTheRestKeepsItsOrder) {
  TestWindow window;
  TestWindow other;
  const HWND hwnd = window.GetSafeHwnd();
  PostMessageW(hwnd, WM_A, 1, 0);
  PostMessageW(hwnd, WM_B, 2, 0);
  PostMessageW(other.GetSafeHwnd(), WM_B, 3, 0);
  PostMessageW(hwnd, WM_C, 4, 0);
  PostMessageW(hwnd, WM_B, 5, 0);

  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_B, WM_B, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_B, WM_C, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_EQ(DispatchMessageW(&msg), 0);
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_B, WM_B, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(PeekMessageW(&msg, hwnd, WM_B, WM_B, PM_REMOVE));

  ASSERT_TRUE(other.WaitFor(WM_B));
  ASSERT_TRUE(window.WaitFor(WM_C));
  // Dispatched by hand first (2), then the queue's own turn (1, 4).
  EXPECT_EQ(Posted(window), (std::vector<std::pair<UINT, WPARAM>>{{WM_B, 2}, {WM_A, 1}, {WM_C, 4}}));
}

TEST(Queue, ADestroyedWindowsMessagesAreDroppedAndTheirDisposersRun) {
  auto window = std::make_unique<TestWindow>();
  TestWindow witness;
  int disposed = 0;
  ASSERT_TRUE(orvo::ui::PostMessageWithDisposer(window->GetSafeHwnd(), WM_A, 0, 0, [&] { ++disposed; }));
  ASSERT_TRUE(orvo::ui::PostMessageWithDisposer(window->GetSafeHwnd(), WM_B, 0, 0, [&] { ++disposed; }));
  ASSERT_TRUE(orvo::ui::PostMessageWithDisposer(witness.GetSafeHwnd(), WM_A, 0, 0, [&] { disposed += 100; }));
  const HWND gone = window->GetSafeHwnd();
  window.reset();
  EXPECT_EQ(disposed, 2);  // at the destruction, not at some later drain
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, gone, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(witness.WaitFor(WM_A));
  EXPECT_EQ(disposed, 2);  // a delivered message's disposer does not run
  EXPECT_FALSE(orvo::ui::PostMessageWithDisposer(gone, WM_A, 0, 0, [&] { ++disposed; }));
  EXPECT_EQ(disposed, 2);
}

// The queue holds at most 10,000 messages, as a Windows thread's does: a
// post beyond fails (its disposer not run: the caller still owns what it
// carries), and once the UI thread has taken them posts succeed again.
// Nothing queued is lost.
TEST(Queue, APostBeyondTheQuotaFailsUntilTheQueueIsTaken) {
  constexpr int kQuota = 10000;
  TestWindow window;
  const HWND hwnd = window.GetSafeHwnd();
  for (int i = 0; i < kQuota; ++i) ASSERT_TRUE(PostMessageW(hwnd, WM_A, static_cast<WPARAM>(i), 0)) << i;
  bool disposed = false;
  EXPECT_FALSE(orvo::ui::PostMessageWithDisposer(hwnd, WM_B, 0, 0, [&] { disposed = true; }));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  EXPECT_FALSE(disposed);
  EXPECT_FALSE(PostMessageW(hwnd, WM_B, 1, 0));

  ASSERT_TRUE(orvo::test::PumpUntil([&] { return window.Count(WM_A) == kQuota; }));
  EXPECT_TRUE(PostMessageW(hwnd, WM_C, 0, 0));
  ASSERT_TRUE(window.WaitFor(WM_C));
  const auto got = Posted(window);
  ASSERT_EQ(got.size(), static_cast<size_t>(kQuota + 1));
  for (int i = 0; i < kQuota; ++i) ASSERT_EQ(got[static_cast<size_t>(i)], std::make_pair(WM_A, static_cast<WPARAM>(i)));
  EXPECT_EQ(window.Count(WM_B), 0);
}
