// Drawing through a DC presents the surface without invalidating the
// window; Invalidate runs the window's paint.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <future>
#include <thread>

#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/surface.h"
#include "rigs/test_window.h"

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

// Counts the queued calls that reach the application object (a present
// asked for from a worker is one).
class QueuedCalls : public QObject {
 public:
  QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
  ~QueuedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }
  // Delivers the queued calls waiting now (no paint runs), and their count.
  int Deliver() {
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return count_;
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == QCoreApplication::instance() && event->type() == QEvent::MetaCall) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

TEST(Present, AWorkerStillDrawingUnderTheSurfaceLockAsksOnlyWhenItLetsGo) {
  orvo::test::TestWindow window;
  window.MoveWindow(0, 0, 64, 48);
  window.ShowWindow(SW_SHOW);
  ASSERT_TRUE(window.WaitFor(WM_PAINT));
  QueuedCalls calls;
  const int before = calls.Deliver();

  std::promise<void> asked, letGo;
  std::thread worker([&, hwnd = window.GetSafeHwnd()] {
    CClientDC dc(hwnd);  // holds the surface until it goes
    dc.FillSolidRect(0, 0, 64, 48, RGB(255, 0, 0));
    orvo::ui::InvalidateFromAnyThread(hwnd);  // as a blit into the window does
    asked.set_value();
    letGo.get_future().wait_for(std::chrono::seconds(10));
  });
  asked.get_future().wait();
  // A present now would have the UI thread wait on the worker's lock.
  EXPECT_EQ(calls.Deliver(), before);
  letGo.set_value();
  worker.join();
  EXPECT_EQ(calls.Deliver(), before + 1) << "one present, asked for when the DC let go";
}

}  // namespace
