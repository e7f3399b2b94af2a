// Window timers: set and killed from any thread, delivered on the UI thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/base/thread.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/timers.h"
#include "rigs/test_window.h"
#include "tests/support/message_box_recorder.h"

using orvo::test::PumpUntil;
using orvo::test::TestWindow;

namespace {
// Carries the target window to the worker through AfxBeginThread's untyped argument; each test
// keeps it on its stack until the worker has been waited for.
struct TimerJob {
  HWND target;
};
// Runs on the worker thread and sets timer 42 with a 15000 ms period, so the tests can see a timer
// set off the UI thread.
UINT SetTimerFromWorker(LPVOID p) {
  SetTimer(static_cast<TimerJob*>(p)->target, 42, 15000);
  return 0;
}
}  // namespace

TEST(Timers, SetFromAWorkerRestartAndFireAndDieWithTheWindow) {
  auto window = std::make_unique<TestWindow>();
  const HWND hwnd = window->GetSafeHwnd();
  TimerJob job{hwnd};
  auto worker = AfxBeginThread(SetTimerFromWorker, &job);
  // The worker may not have run yet, so this pumps until timer 42 shows up rather than reading it
  // at once.
  ASSERT_TRUE(PumpUntil([&] { return orvo::ui::TimerPeriod(hwnd, 42).has_value(); }));
  EXPECT_EQ(*orvo::ui::TimerPeriod(hwnd, 42), 15000u);
  // Setting the same id again replaces the period (15000 becomes 300) instead of adding a second
  // timer.
  window->SetTimer(42, 300);
  EXPECT_EQ(*orvo::ui::TimerPeriod(hwnd, 42), 300u);
  // FireTimer delivers the WM_TIMER at once, so the count is already 1 without pumping.
  EXPECT_TRUE(orvo::ui::FireTimer(hwnd, 42));
  EXPECT_EQ(window->Count(WM_TIMER), 1);
  EXPECT_TRUE(window->KillTimer(99));  // Killing a timer that does not exist is harmless.
  window->DestroyWindow();
  // Destroying the window drops its timers, so the lookup for 42 comes back empty.
  EXPECT_FALSE(orvo::ui::TimerPeriod(hwnd, 42).has_value());
  WaitForThread(worker, 2000);
}

TEST(Timers, SetFromAWorkerHoldsWhenItReturnsSoALaterKillWins) {
  TestWindow window;
  const HWND hwnd = window.GetSafeHwnd();
  TimerJob job{hwnd};
  auto worker = AfxBeginThread(SetTimerFromWorker, &job);
  // No events run between the worker's return and the check below, so its SetTimer must already be
  // in force when it returns; the kill that follows then comes after it.
  ASSERT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  // No event was processed since: the worker's SetTimer is in force.
  EXPECT_EQ(orvo::ui::TimerPeriod(hwnd, 42), 15000u);
  window.KillTimer(42);
  // Lets anything still queued run; the timer stays gone, so nothing from the worker revives it
  // after the kill.
  QCoreApplication::processEvents();
  EXPECT_FALSE(orvo::ui::TimerPeriod(hwnd, 42).has_value());
  EXPECT_FALSE(orvo::ui::FireTimer(hwnd, 42));
  EXPECT_FALSE(orvo::ui::FireTimer(hwnd, 7));  // never set
  EXPECT_EQ(window.Count(WM_TIMER), 0);
}

TEST(Timers, ElapseDeliversWmTimerAndAKillInsideTheHandlerStopsIt) {
  TestWindow window;
  // The handler kills whichever timer fired, so timer 5 (10 ms) fires once and stops while timer 6
  // (60000 ms) keeps its period.
  window.onMessage = [&](UINT m, WPARAM wp, LPARAM) -> LRESULT {
    if (m == WM_TIMER) window.KillTimer(wp);
    return 0;
  };
  window.SetTimer(5, 10);
  window.SetTimer(6, 60000);
  ASSERT_TRUE(window.WaitFor(WM_TIMER));
  EXPECT_EQ(window.received().back().wParam, 5u);
  EXPECT_FALSE(orvo::ui::TimerPeriod(window.GetSafeHwnd(), 5).has_value());
  EXPECT_EQ(orvo::ui::TimerPeriod(window.GetSafeHwnd(), 6), 60000u);
}

// Timer 1 (5 ms) kills itself and opens a box whose answerer pumps events; timer 2 (20 ms) must
// still arrive inside that nested loop, counted only while inBox is set, and the box answers IDOK
// only after three such firings.
TEST(Timers, KeepFiringWhileAnotherTimersHandlerRunsAMessageBox) {
  TestWindow window;
  int fastDuringBox = 0;
  bool inBox = false;
  // The box's own loop: it ends once the fast timer fired a few times in it.
  orvo::ui::SetMessageBoxAnswerer([&](const orvo::ui::MessageBoxCall&) {
    inBox = true;
    const bool fired = PumpUntil([&] { return fastDuringBox >= 3; });
    inBox = false;
    return fired ? IDOK : IDCANCEL;
  });
  int boxAnswer = 0;
  window.onMessage = [&](UINT m, WPARAM wp, LPARAM) -> LRESULT {
    if (m != WM_TIMER) return 0;
    if (wp == 1) {
      window.KillTimer(1);
      boxAnswer = MessageBoxW(window.GetSafeHwnd(), L"text", L"caption", MB_OKCANCEL);
    } else if (wp == 2 && inBox) {
      ++fastDuringBox;
    }
    return 0;
  };
  window.SetTimer(1, 5);
  window.SetTimer(2, 20);
  ASSERT_TRUE(PumpUntil([&] { return boxAnswer != 0; }));
  // Puts the default recorder in place of this test's answerer, whose captures refer to this
  // test's locals.
  orvo::test::MessageBoxRecorder::InstallDefault();
  EXPECT_EQ(boxAnswer, IDOK);
  EXPECT_GE(fastDuringBox, 3);
}
