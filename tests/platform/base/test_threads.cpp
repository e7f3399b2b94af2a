// Stopping threads: the owner never stops waiting for a thread it asked to
// stop, and the program knows when every thread has ended.
#include <gtest/gtest.h>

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
