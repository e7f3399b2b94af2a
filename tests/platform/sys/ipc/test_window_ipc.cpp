// Windows of another process of the same user: found, sent data, closed;
// the registry folder is private and the peer's uid is checked.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/base/textconv.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/messages.h"
#include "tests/support/child_process.h"
#include "tests/support/test_window.h"

using orvo::test::ChildProcess;

namespace {

std::wstring UniqueClass(const char* base) {
  return orvo::platform::NarrowToWide(std::string(base) + std::to_string(getpid()));
}

}  // namespace

TEST(WindowIpc, FindsSendsDataToAndClosesAWindowOfAnotherProcess) {
  const std::wstring cls = UniqueClass("PeerClass");
  ChildProcess peer({ORVO_IPC_HELPER, orvo::platform::WideToNarrow(cls)});
  std::string line;
  ASSERT_TRUE(peer.ReadLine(line));
  ASSERT_EQ(line, "ready");

  const orvo::ipc::RemoteWindow window = orvo::ipc::FindWindowW(cls.c_str(), nullptr);
  ASSERT_TRUE(window);
  EXPECT_EQ(window.title, L"Peer window");
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), L"Other title"));

  char text[] = "device 10.0.0.1";
  COPYDATASTRUCT copy{1, sizeof text - 1, text};
  DWORD_PTR result = 0;
  ASSERT_TRUE(orvo::ipc::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                             SMTO_ABORTIFHUNG, 3000, &result));
  EXPECT_EQ(result, 42u);
  ASSERT_TRUE(peer.ReadLine(line));
  EXPECT_EQ(line, "copydata 1 device 10.0.0.1");

  EXPECT_TRUE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 3000, &result));
  EXPECT_EQ(peer.Wait(), 0);
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
  EXPECT_FALSE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 3000, &result));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowIpc, AHungWindowTimesOut) {
  const std::wstring cls = UniqueClass("HungClass");
  ChildProcess peer({ORVO_IPC_HELPER, orvo::platform::WideToNarrow(cls), "hang"});
  std::string line;
  ASSERT_TRUE(peer.ReadLine(line));
  const auto window = orvo::ipc::FindWindowW(cls.c_str(), nullptr);
  ASSERT_TRUE(window);
  DWORD_PTR result = 0;
  EXPECT_FALSE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 200, &result));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  // Still findable: its listener answers although its handler is stuck.
  EXPECT_TRUE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
}

TEST(WindowIpc, DeliversToAWindowOfThisProcessOnItsUiThread) {
  orvo::test::TestWindow window;
  std::atomic<bool> onUiThread{false};
  window.onMessage = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message != WM_COPYDATA) return 0;
    onUiThread = orvo::ui::IsUiThread();
    return static_cast<LRESULT>(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->cbData);
  };
  const std::wstring cls = UniqueClass("LocalClass");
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
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return done.load(); }));
  sender.join();
  EXPECT_EQ(result, 5u);
  EXPECT_TRUE(onUiThread);
  orvo::ipc::WithdrawWindow(window.GetSafeHwnd());
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
}

TEST(WindowIpc, OnlyThisUsersPrivateFolderAndPeersCount) {
  const std::string folder = orvo::ipc::RegistryFolder();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  // A folder others may enter is refused.
  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(orvo::ipc::RegistryFolder().empty());
  chmod(folder.c_str(), 0700);

  // A peer of another uid is neither found nor sent to.
  const std::wstring cls = UniqueClass("UidClass");
  auto publication = orvo::ipc::Publish(cls, L"t", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
  ASSERT_TRUE(publication);
  const auto window = orvo::ipc::FindWindowW(cls.c_str(), nullptr);
  ASSERT_TRUE(window);
  orvo::ipc::ExpectPeerUidForTesting(static_cast<long>(getuid()) + 1);
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
  DWORD_PTR result = 0;
  EXPECT_FALSE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 500, &result));
  orvo::ipc::ExpectPeerUidForTesting(-1);
  EXPECT_TRUE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 500, &result));
}
