// Drawing through a DC presents the surface without invalidating the
// window; Invalidate runs the window's paint.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

#include "platform/ui/gdi/window_dc.h"
#include "tests/support/test_window.h"

namespace {

constexpr UINT WM_MARKER = WM_USER + 11;

TEST(Present, DrawingThroughADcDoesNotRunThePaintButInvalidateDoes) {
  orvo::test::TestWindow window;
  window.MoveWindow(0, 0, 64, 48);
  window.ShowWindow(SW_SHOW);
  ASSERT_TRUE(window.WaitFor(WM_PAINT));  // the first paint, on showing
  // Settle: a marker posted now arrives after any paint Qt still owes.
  PostMessageW(window.GetSafeHwnd(), WM_MARKER, 0, 0);
  ASSERT_TRUE(window.WaitFor(WM_MARKER));
  const int paints = window.Count(WM_PAINT);

  std::thread([hwnd = window.GetSafeHwnd()] {
    CClientDC dc(hwnd);
    dc.FillSolidRect(0, 0, 64, 48, RGB(255, 0, 0));
  }).join();
  {
    CClientDC dc(&window);
    dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 255));
  }
  // The presents are queued before this marker, and their paints run
  // before it is served.
  PostMessageW(window.GetSafeHwnd(), WM_MARKER, 0, 0);
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return window.Count(WM_MARKER) == 2; }));
  QCoreApplication::sendPostedEvents();  // the paints the presents asked for
  EXPECT_EQ(window.Count(WM_PAINT), paints);

  window.Invalidate();
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return window.Count(WM_PAINT) == paints + 1; }));
}

}  // namespace
