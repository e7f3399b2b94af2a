// DCs taken on workers: neither a send nor a stop may hang on a surface.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/thread.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"

using orvo::test::TestWindow;

namespace {

constexpr UINT WM_DRAW = WM_USER + 7;
constexpr COLORREF kRed = RGB(255, 0, 0);

// Shared by the test and its worker through a pointer: delivered stays -1 until the send returns,
// and alive is the flag the worker binds.
struct DcJob {
  HWND target;
  std::atomic<int>* alive = nullptr;
  std::atomic<int> delivered{-1};
  std::atomic<bool> finished{false};
};

}  // namespace

TEST(DcsAndStops, AWorkerHoldingADcCannotSendToAHandlerThatDraws) {
  TestWindow window;
  window.onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_DRAW) CClientDC(window.GetSafeHwnd()).FillSolidRect(0, 0, 4, 4, kRed);
    return 0;
  };
  DcJob job{window.GetSafeHwnd()};
  auto worker = AfxBeginThread(
      [](LPVOID p) -> UINT {
        auto* job = static_cast<DcJob*>(p);
        CClientDC dc(job->target);
        // The worker already holds a DC on the window, and WM_DRAW's handler takes another; a
        // result of 0 means the send was refused rather than left waiting.
        job->delivered = orvo::ui::SendMessageDelivered(job->target, WM_DRAW, 0, 0) ? 1 : 0;
        return 0;
      },
      &job);
  // A deadlock would show here as a timeout after 2000 ms.
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.delivered, 0);  // refused, not deadlocked
  EXPECT_EQ(window.Count(WM_DRAW), 0);
}

TEST(DcsAndStops, AWorkerWaitingForASurfaceStopsWhenAskedAndDrawsNothing) {
  TestWindow window;
  static std::atomic<int> alive{1};
  alive = 1;
  DcJob job{window.GetSafeHwnd(), &alive};
  // While this DC is held, the worker's CClientDC must wait for the surface.
  CClientDC uiDc(window.GetSafeHwnd());  // the UI thread holds the surface
  uiDc.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 0));
  auto worker = AfxBeginThread(
      [](LPVOID p) -> UINT {
        auto* job = static_cast<DcJob*>(p);
        orvo::platform::BindAliveFlag(job->alive);
        CClientDC dc(job->target);
        dc.FillSolidRect(0, 0, 4, 4, kRed);
        job->finished = true;
        return 0;
      },
      &job);
  // Clearing the bound flag asks the waiting worker to stop; it still runs to the end, yet the
  // pixel stays black, so its fill drew nothing.
  alive = 0;
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_TRUE(job.finished);
  EXPECT_EQ(uiDc.GetPixel(1, 1), RGB(0, 0, 0));
}
