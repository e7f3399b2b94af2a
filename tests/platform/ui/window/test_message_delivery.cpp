// Message delivery rules between worker threads and the UI thread.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/base/thread.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window/message_loop.h"
#include "platform/ui/window/messages.h"
#include "tests/support/test_dialogs.h"
#include "tests/support/test_window.h"

using orvo::test::PumpUntil;
using orvo::test::TestWindow;

namespace {

constexpr UINT WM_TEST = WM_USER + 1;

struct SendJob {
  HWND target;
  std::atomic<int> delivered{-1};
  LRESULT result = 0;
  std::atomic<int> alive{1};  // the sender's alive flag, with SendUnderAliveFlag
};

UINT SendFromWorker(LPVOID p) {
  auto* job = static_cast<SendJob*>(p);
  LRESULT r = 0;
  const bool delivered = orvo::ui::SendMessageDelivered(job->target, WM_TEST, 7, 8, &r);
  job->result = r;  // before the flag the test waits on
  job->delivered = delivered ? 1 : 0;
  return 0;
}

UINT SendUnderAliveFlag(LPVOID p) {
  orvo::platform::BindAliveFlag(&static_cast<SendJob*>(p)->alive);
  return SendFromWorker(p);
}

class ModalDialog : public CDialog {
 public:
  ModalDialog() : CDialog(orvo::test::kTestDialogId) {}
};

}  // namespace

TEST(MessageDelivery, WorkerSendIsHandledOnTheUiThreadWithItsResult) {
  TestWindow window;
  std::atomic<bool> onUiThread{false};
  window.onMessage = [&](UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_TEST) onUiThread = orvo::ui::IsUiThread();
    return static_cast<LRESULT>(wp + static_cast<WPARAM>(lp));
  };
  SendJob job{window.GetSafeHwnd()};
  auto worker = AfxBeginThread(SendFromWorker, &job);
  ASSERT_TRUE(PumpUntil([&] { return job.delivered != -1; }));
  EXPECT_EQ(job.delivered, 1);
  EXPECT_EQ(job.result, 15);
  EXPECT_TRUE(onUiThread);
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
}

TEST(MessageDelivery, SendToADestroyedWindowIsNotDeliveredAndReturnsAtOnce) {
  TestWindow window;
  const HWND gone = window.GetSafeHwnd();
  window.DestroyWindow();
  EXPECT_FALSE(IsWindow(gone));
  SendJob job{gone};
  auto worker = AfxBeginThread(SendFromWorker, &job);
  // No pumping: the worker must not need the UI thread to learn this.
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.delivered, 0);
  SendMessageW(gone, WM_TEST, 0, 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(MessageDelivery, PendingSendEndsWhenTheWindowIsDestroyedFirst) {
  auto window = std::make_unique<TestWindow>();
  SendJob job{window->GetSafeHwnd()};
  auto worker = AfxBeginThread(SendFromWorker, &job);
  // The send is queued but not served until the UI thread looks: destroy
  // the window first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (orvo::ui::PendingSendCount() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_EQ(orvo::ui::PendingSendCount(), 1u);
  window->DestroyWindow();
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.delivered, 0);
  EXPECT_EQ(window->Count(WM_TEST), 0);
}

namespace {

// Waits without serving sends: only the sender itself may end its wait.
bool SpinUntil(const std::function<bool()>& done,
               std::chrono::steady_clock::duration bound = orvo::test::kConditionWait) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

std::atomic<int> g_queueStage{0};  // 1: the sender is about to queue; 2: the window is gone

}  // namespace

TEST(MessageDelivery, WindowDestroyedJustBeforeTheSendIsQueuedEndsThatSendAtOnce) {
  auto window = std::make_unique<TestWindow>();
  g_queueStage = 0;
  orvo::ui::SetBeforeSendQueuedHook([] {
    g_queueStage = 1;
    SpinUntil([] { return g_queueStage == 2; });
  });
  SendJob job{window->GetSafeHwnd()};
  auto worker = AfxBeginThread(SendFromWorker, &job);
  ASSERT_TRUE(SpinUntil([] { return g_queueStage == 1; }));
  window->DestroyWindow();
  g_queueStage = 2;
  // The UI thread does not look at its queue here: a send that queued
  // itself for a window already gone would wait for the next drain.
  const bool ended = SpinUntil([&] { return job.delivered != -1; });
  orvo::ui::SetBeforeSendQueuedHook(nullptr);
  EXPECT_TRUE(ended);
  EXPECT_EQ(orvo::ui::PendingSendCount(), 0u);
  orvo::ui::ServeSentMessages();
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.delivered, 0);
  EXPECT_EQ(window->Count(WM_TEST), 0);
}

TEST(MessageDelivery, AWorkerAskedToStopTakesBackASendTheBusyUiThreadHasNotServed) {
  TestWindow window;
  SendJob job{window.GetSafeHwnd()};
  auto worker = AfxBeginThread(SendUnderAliveFlag, &job);
  ASSERT_TRUE(SpinUntil([] { return orvo::ui::PendingSendCount() == 1; }));
  job.alive = 0;
  // The UI thread serves nothing here, as one busy in a long handler: the
  // stop alone ends the send.
  const bool ended = SpinUntil([&] { return job.delivered != -1; });
  orvo::ui::ServeSentMessages();  // frees a sender that ignored its stop
  EXPECT_TRUE(ended);
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.delivered, 0);
  EXPECT_EQ(orvo::ui::PendingSendCount(), 0u);
  EXPECT_EQ(window.Count(WM_TEST), 0);
}

TEST(MessageDelivery, AWorkerAskedToStopWhileItsSendIsBeingHandledWaitsForTheHandler) {
  TestWindow window;
  SendJob job{window.GetSafeHwnd()};
  bool senderReturnedDuringTheHandler = true;
  window.onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m != WM_TEST) return 0;
    job.alive = 0;
    // The handler may still read what the sender's lParam points to; a
    // sender that left would be back well within this bound.
    senderReturnedDuringTheHandler = SpinUntil([&] { return job.delivered != -1; }, std::chrono::milliseconds(500));
    return 15;
  };
  auto worker = AfxBeginThread(SendUnderAliveFlag, &job);
  ASSERT_TRUE(PumpUntil([&] { return job.delivered != -1; }));
  EXPECT_FALSE(senderReturnedDuringTheHandler);
  EXPECT_EQ(job.delivered, 1);
  EXPECT_EQ(job.result, 15);
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
}

TEST(MessageDelivery, PostedMessageToADestroyedWindowIsDropped) {
  auto window = std::make_unique<TestWindow>();
  TestWindow witness;
  ASSERT_TRUE(PostMessageW(window->GetSafeHwnd(), WM_TEST, 1, 2));
  ASSERT_TRUE(PostMessageW(witness.GetSafeHwnd(), WM_TEST, 0, 0));
  window->DestroyWindow();
  // Posted messages are delivered in order: once the witness got its
  // message, the first one had its chance.
  ASSERT_TRUE(witness.WaitFor(WM_TEST));
  EXPECT_EQ(window->Count(WM_TEST), 0);
  EXPECT_FALSE(PostMessageW(window->GetSafeHwnd(), WM_TEST, 0, 0));
}

TEST(MessageDelivery, WorkerSendIsServedWhileTheUiThreadWaitsForThatWorker) {
  TestWindow window;
  SendJob job{window.GetSafeHwnd()};
  auto worker = AfxBeginThread(SendFromWorker, &job);
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.delivered, 1);
}

TEST(MessageDelivery, WorkerSendIsServedInsideAModalLoop) {
  orvo::test::ScopedTestDialogs dialogs;
  TestWindow window;
  SendJob job{window.GetSafeHwnd()};
  ModalDialog dialog;
  CWinThreadPtr worker;
  QTimer::singleShot(0, [&] { worker = AfxBeginThread(SendFromWorker, &job); });
  window.onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_TEST) dialog.EndDialog(IDOK);
    return 0;
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.delivered, 1);
}

TEST(Threads, WaitTimesOutWhileRunningAndSleepEndsWhenTheAliveFlagClears) {
  static std::atomic<int> alive{1};
  auto worker = AfxBeginThread(
      [](LPVOID) -> UINT {
        orvo::platform::BindAliveFlag(&alive);
        Sleep(60000);
        return 5;
      },
      nullptr);
  EXPECT_EQ(WaitForThread(worker, 30), WAIT_TIMEOUT);
  EXPECT_EQ(worker->ExitCode(), STILL_ACTIVE);
  alive = 0;
  EXPECT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(worker->ExitCode(), 5u);
}

namespace {
struct ParentJob {
  HWND child;
  std::atomic<HWND> parent{nullptr};
};
}  // namespace

TEST(MessageDelivery, AWorkerReadsParentsFromTheRegistryAndChildrenDieWithTheirParent) {
  auto parent = std::make_unique<TestWindow>();
  TestWindow child(L"Child", WS_CHILD, parent.get(), RECT{0, 0, 10, 10}, 77);
  ParentJob job{child.GetSafeHwnd()};
  auto worker = AfxBeginThread(
      [](LPVOID p) -> UINT {
        auto* job = static_cast<ParentJob*>(p);
        job->parent = GetParent(job->child);
        return 0;
      },
      &job);
  ASSERT_EQ(WaitForThread(worker, 2000), WAIT_OBJECT_0);
  EXPECT_EQ(job.parent.load(), parent->GetSafeHwnd());
  EXPECT_EQ(parent->GetDlgItem(77), &child);
  parent.reset();
  EXPECT_FALSE(IsWindow(child.GetSafeHwnd()));
  EXPECT_EQ(child.Count(WM_DESTROY), 1);
}
