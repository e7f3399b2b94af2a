// The registry's listener serves only processes of its own user, whatever
// the sending side checks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/base/textconv.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/window/messages.h"
#include "tests/support/child_process.h"

namespace {

// The peer process is of this user; the listener is told to expect
// another uid, as a listener of another user would.
TEST(WindowIpcPeerCredentials, TheListenerAnswersNoProcessOfAnotherUser) {
  const std::wstring cls = orvo::platform::NarrowToWide("CredentialClass" + std::to_string(getpid()));
  std::atomic<int> handled{0};
  auto publication = orvo::ipc::Publish(cls, L"t", [&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_COPYDATA) ++handled;
    return 42;
  });
  ASSERT_TRUE(publication);
  struct Case {
    long expectedUid;
    const char* answer;
    int handled;
  };
  for (const Case c : {Case{static_cast<long>(getuid()) + 1, "not found", 0}, Case{-1, "sent 1 42", 1}}) {
    SCOPED_TRACE(c.expectedUid);
    orvo::ipc::ExpectPeerUidForTesting(c.expectedUid);
    orvo::test::ChildProcess sender({ORVO_IPC_HELPER, "send", orvo::platform::WideToNarrow(cls)});
    std::string line;
    ASSERT_TRUE(sender.ReadLine(line));
    EXPECT_EQ(line, c.answer);
    EXPECT_EQ(sender.Wait(), 0);
    EXPECT_EQ(handled.load(), c.handled);
  }
  orvo::ipc::ExpectPeerUidForTesting(-1);
}

}  // namespace
