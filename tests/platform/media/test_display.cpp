// The window side of the display: what a renderer's worker asks of a window.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/base/thread.h"
#include "platform/media/ddraw/display.h"
#include "platform/ui/gdi/window_dc.h"
#include "rigs/test_window.h"

namespace {

struct SizeJob {
  HWND target;
  std::atomic<int>* alive;
  std::atomic<int> answer{-1};
};

UINT AskSize(LPVOID p) {
  auto* job = static_cast<SizeJob*>(p);
  orvo::platform::BindAliveFlag(job->alive);
  int width = 0;
  int height = 0;
  job->answer = orvo::ddraw::GetWindowClientSize(job->target, &width, &height) ? 1 : 0;
  return 0;
}

}  // namespace

TEST(WindowClientSize, AWorkerStoppedWhileTheWindowHoldsADcGivesUpAndEnds) {
  orvo::test::TestWindow window;
  window.MoveWindow(0, 0, 40, 30);
  static std::atomic<int> alive{1};
  alive = 1;
  SizeJob job{window.GetSafeHwnd(), &alive};
  auto uiDc = std::make_unique<CClientDC>(window.GetSafeHwnd());  // the window thread holds the surface
  auto worker = AfxBeginThread(AskSize, &job);
  alive = 0;
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  uiDc.reset();
  ASSERT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.answer, 0);  // stopped: no size

  int width = 0;
  int height = 0;
  ASSERT_TRUE(orvo::ddraw::GetWindowClientSize(window.GetSafeHwnd(), &width, &height));
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
}
