// The window-thread rule, checked: in debug and test builds a window, a
// timer's delivery, a paint DC or a surface's size touched from another
// thread stops the program and names the entry point; a surface's picture
// is only reached under its lock.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/thread_rules.h"
#include "platform/ui/window/timers.h"
#include "rigs/test_window.h"

using orvo::test::TestWindow;

namespace {

void OnWorker(const std::function<void()>& call) {
  std::thread worker(call);
  worker.join();
}

}  // namespace

TEST(ThreadRulesDeathTest, AWindowThreadEntryPointCalledFromAWorkerStopsTheProgramNamingIt) {
  if (!orvo::ui::kThreadChecks) GTEST_SKIP() << "release build: no thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TestWindow window;
  const HWND hwnd = window.GetSafeHwnd();
  ASSERT_EQ(SetTimer(hwnd, 5, 60000), 5u);
  const orvo::ui::WindowSurfacePtr surface = orvo::ui::SurfaceOf(hwnd);
  ASSERT_TRUE(surface);
  const struct {
    const char* entry;
    std::function<void()> call;
  } cases[] = {
      {"CWnd::CreateEx", [] { CWnd().CreateEx(0, L"OrvoTestWindow", L"", 0, RECT{0, 0, 8, 8}, nullptr, 0); }},
      {"CWnd::ShowWindow", [&] { window.ShowWindow(SW_SHOW); }},
      {"CWnd::MoveWindow", [&] { window.MoveWindow(0, 0, 20, 20); }},
      {"CWnd::Invalidate", [&] { window.Invalidate(); }},
      {"CWnd::DestroyWindow", [&] { window.DestroyWindow(); }},
      {"FireTimer", [&] { orvo::ui::FireTimer(hwnd, 5); }},
      {"CPaintDC", [&] { CPaintDC dc(hwnd); }},
      {"WindowSurface::Resize", [&] { surface->Resize(30, 30); }},
      {"SetFocus", [&] { SetFocus(hwnd); }},
      {"SetCapture", [&] { SetCapture(hwnd); }},
      {"ReleaseCapture", [] { ReleaseCapture(); }},
      {"CWnd::SetTopMost", [&] { window.SetTopMost(TRUE); }},
      {"TrackMouseEvent",
       [&] {
         TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
         TrackMouseEvent(&request);
       }},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(OnWorker(c.call), std::string("thread rule broken: ") + c.entry +
                                       " called from a thread other than the window thread")
        << c.entry;
  }
  // The same calls on the window thread are fine.
  window.ShowWindow(SW_SHOW);
  EXPECT_TRUE(orvo::ui::FireTimer(hwnd, 5));
}

TEST(ThreadRulesDeathTest, ASurfacesPictureReachedWithoutItsLockStopsTheProgram) {
  if (!orvo::ui::kThreadChecks) GTEST_SKIP() << "release build: no thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  orvo::ui::WindowSurface surface(4, 4);
  EXPECT_DEATH(surface.image().fill(0), "WindowSurface::image\\(\\) without the surface's lock");
  // Under its lock the picture is the holder's.
  orvo::ui::SurfaceLock lock(surface);
  surface.image().fill(0xFF00FF00u);
  EXPECT_EQ(surface.Copy().pixel(1, 1), 0xFF00FF00u);
}

// Each thread's answer is its own, whichever thread asked first and however
// often: workers asking before and after the UI thread are never it.
TEST(ThreadRules, OnlyTheUiThreadIsTheUiThreadWhoeverAsksFirst) {
  std::atomic<int> workersOnUi{0};
  const auto askOnWorkers = [&] {
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
      workers.emplace_back([&] {
        for (int k = 0; k < 3; ++k)
          if (orvo::ui::IsUiThread()) ++workersOnUi;
      });
    for (std::thread& worker : workers) worker.join();
  };
  askOnWorkers();
  EXPECT_TRUE(orvo::ui::IsUiThread());
  askOnWorkers();
  EXPECT_TRUE(orvo::ui::IsUiThread());
  EXPECT_EQ(workersOnUi, 0);
}
