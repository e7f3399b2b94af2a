// A window of this process published in the registry of windows across
// processes: what other processes send reaches it on its UI thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/published_window.h"
#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"

// The handler records whether it runs on the UI thread and answers with cbData, so the sender's
// result of 5 shows the whole COPYDATASTRUCT reached the window.
TEST(PublishedWindow, DeliversToAWindowOfThisProcessOnItsUiThread) {
  orvo::test::TestWindow window;
  std::atomic<bool> onUiThread{false};
  window.onMessage = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message != WM_COPYDATA) return 0;
    onUiThread = orvo::ui::IsUiThread();
    return static_cast<LRESULT>(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->cbData);
  };
  // The process id in the class name keeps this window apart from those other test processes
  // publish at the same time.
  const std::wstring cls = L"LocalClass" + std::to_wstring(getpid());
  ASSERT_TRUE(orvo::ipc::PublishWindow(window.GetSafeHwnd(), cls, L"Local"));
  std::atomic<bool> done{false};
  DWORD_PTR result = 0;
  std::thread sender([&] {
    char bytes[5] = {};
    COPYDATASTRUCT copy{1, 5, bytes};
    orvo::ipc::SendMessageTimeoutW(orvo::ipc::FindWindowW(cls.c_str(), nullptr), WM_COPYDATA, 0,
                                   reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 3000, &result);
    done = true;
  });
  // The UI thread pumps while the sender waits up to 3000 ms, since the send is handled on this
  // thread.
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return done.load(); }));
  sender.join();
  EXPECT_EQ(result, 5u);
  EXPECT_TRUE(onUiThread);
  // Once withdrawn, the registry lookup by class finds no window.
  orvo::ipc::WithdrawWindow(window.GetSafeHwnd());
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
}
