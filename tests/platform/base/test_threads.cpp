// Stopping threads: the owner never stops waiting for a thread it asked to
// stop, and the program knows when every thread has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/thread.h"

namespace {

CEvent g_release(false, true);

UINT WaitForRelease(LPVOID) {
  g_release.Wait(INFINITE);
  return 0;
}

// Thread-local state whose teardown outlasts the thread's function (as a
// decoder context or a font cache does): it ends when told, or on its own
// after 10 s.
std::atomic<bool> g_tornDown{false};
CEvent g_endTeardown(false, true);
struct SlowTeardown {
  ~SlowTeardown() {
    g_endTeardown.Wait(10000);
    g_tornDown = true;
  }
};

UINT ReturnAtOnce(LPVOID) { return 0; }

UINT UseSlowTeardown(LPVOID) {
  thread_local SlowTeardown teardown;
  (void)teardown;
  return 0;
}

}  // namespace

TEST(Threads, AStopWaitThatRunsOutKeepsWaitingAndSaysSo) {
  g_release.ResetEvent();
  std::vector<std::wstring> lines;
  // The thread ends only once the waiter has said it is still waiting.
  orvo::platform::SetDebugOutputSink([&](const std::wstring& line) {
    lines.push_back(line);
    g_release.SetEvent();
  });
  auto worker = AfxBeginThread(WaitForRelease, nullptr);
  WaitForStoppedThread(worker, 20);
  orvo::platform::SetDebugOutputSink(nullptr);
  EXPECT_FALSE(worker->IsRunning());
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find(L"still running after 20 ms"), std::wstring::npos);
}

TEST(Threads, TheProgramCanWaitForEveryThreadItStarted) {
  g_release.ResetEvent();
  auto worker = AfxBeginThread(WaitForRelease, nullptr);
  EXPECT_FALSE(orvo::platform::WaitForAllThreads(20));
  g_release.SetEvent();
  EXPECT_TRUE(orvo::platform::WaitForAllThreads(2000));
}

// A program that waited for its threads ends after their thread-local
// teardown, not while it runs; a teardown holds up no other thread's start.
TEST(Threads, WaitingForEveryThreadWaitsForItsThreadLocalTeardown) {
  g_tornDown = false;
  g_endTeardown.ResetEvent();
  const CWinThreadPtr slow = AfxBeginThread(UseSlowTeardown, nullptr);
  ASSERT_TRUE(slow);
  ASSERT_EQ(WaitForThread(slow, 10000), static_cast<DWORD>(WAIT_OBJECT_0));  // its function returned
  ASSERT_TRUE(AfxBeginThread(ReturnAtOnce, nullptr));
  EXPECT_FALSE(g_tornDown) << "a thread start waited for another thread's teardown";
  EXPECT_FALSE(orvo::platform::WaitForAllThreads(20)) << "a thread in its teardown still counts";
  g_endTeardown.SetEvent();
  ASSERT_TRUE(orvo::platform::WaitForAllThreads(10000));
  EXPECT_TRUE(g_tornDown);
}
