// Drawing through a DC presents the surface without invalidating the
// window; Invalidate runs the window's paint.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <atomic>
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

// The window's paint to the screen does not wait for a surface another
// thread holds (a decode thread drawing its picture): the screen keeps its
// pixels, and the holder presents the window when it lets go, whether or
// not it drew.
TEST(Present, APaintDoesNotWaitForAHeldSurfaceWhoseHolderPresentsItWhenItLetsGo) {
  orvo::test::TestWindow window;
  window.MoveWindow(0, 0, 64, 48);
  ASSERT_TRUE(window.ShowAndWaitExposed());
  QueuedCalls calls;
  const int before = calls.Deliver();
  const int paints = window.Count(WM_PAINT);

  std::promise<void> holding, letGo;
  std::atomic<bool> released{false};
  std::thread worker([&, hwnd = window.GetSafeHwnd()] {
    {
      orvo::ui::SurfaceLock lock(*orvo::ui::SurfaceOf(hwnd));  // holds it, asks for no present
      holding.set_value();
      letGo.get_future().wait_for(orvo::test::kConditionWait);
    }
    released = true;
  });
  holding.get_future().wait();
  window.Invalidate();
  window.UpdateWindow();  // the paint, now
  EXPECT_EQ(window.Count(WM_PAINT), paints + 1);
  EXPECT_FALSE(released) << "the paint waited for the worker's surface";
  EXPECT_EQ(calls.Deliver(), before) << "nothing to present while the worker holds the surface";
  letGo.set_value();
  worker.join();
  EXPECT_EQ(calls.Deliver(), before + 1) << "the worker presents the window when it lets go";
}

// The paint copies each rectangle of its region from the same place of the
// surface, and nothing beside it: a region of one rectangle (off the
// corner) and one of two.
TEST(Present, APaintCopiesItsRegionFromTheSurfaceAndNothingBeside) {
  orvo::test::TestWindow window;
  window.MoveWindow(0, 0, 64, 48);
  const orvo::ui::WindowSurfacePtr surface = orvo::ui::SurfaceOf(window.GetSafeHwnd());
  {
    orvo::ui::SurfaceLock lock(*surface);
    QImage& image = surface->image();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, 99));
  }
  constexpr QRgb kUntouched = 0xFF123456u;
  const QRegion regions[] = {QRegion(5, 7, 20, 10), QRegion(3, 2, 10, 6) + QRegion(30, 20, 12, 15)};
  for (const QRegion& region : regions) {
    QImage shown(64, 48, QImage::Format_RGB32);
    shown.fill(kUntouched);
    // In place: render puts the region's corner at the offset it is given.
    window.widget()->render(&shown, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    const QImage drawn = surface->Copy();
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        wrong += shown.pixel(x, y) != (region.contains(QPoint(x, y)) ? drawn.pixel(x, y) : kUntouched);
    EXPECT_EQ(wrong, 0) << region.rectCount() << " rectangle(s)";
  }
}

}  // namespace
