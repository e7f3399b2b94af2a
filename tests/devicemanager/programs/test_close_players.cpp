#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "devicemanager/programs/close_players.h"
#include "platform/base/textconv.h"
#include "platform/sys/ipc/window_ipc.h"
#include "tests/support/child_process.h"

namespace {

using orvo::test::ChildProcess;

// Lets a stopped child go on when the test leaves, however it leaves; its
// ChildProcess then ends and reaps it.
class GoesOnAtTheEnd {
 public:
  explicit GoesOnAtTheEnd(ChildProcess& child) : child_(child) {}
  ~GoesOnAtTheEnd() { child_.Signal(SIGCONT); }
  GoesOnAtTheEnd(const GoesOnAtTheEnd&) = delete;
  GoesOnAtTheEnd& operator=(const GoesOnAtTheEnd&) = delete;

 private:
  ChildProcess& child_;
};

TEST(ClosePlayers, ClosesEveryWindowOfTheClassAndGivesUpAHungOne) {
  const std::wstring cls = L"PlayerClass" + std::to_wstring(getpid());
  const std::string narrow = orvo::platform::WideToNarrow(cls);
  ChildProcess first({ORVO_IPC_HELPER, narrow});
  ChildProcess second({ORVO_IPC_HELPER, narrow});
  std::string line;
  ASSERT_TRUE(first.ReadLine(line));
  ASSERT_TRUE(second.ReadLine(line));
  // Each ask waits long enough for a loaded machine; only the hung window
  // below is meant to run its waits out.
  constexpr UINT kAnswerWait = 30000;
  EXPECT_EQ(CloseWindowsOf(cls.c_str(), nullptr, kAnswerWait, 3), 0);
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);

  // A window that takes a moment to go after answering is not given up.
  ChildProcess lingering({ORVO_IPC_HELPER, narrow, "linger"});
  ASSERT_TRUE(lingering.ReadLine(line));
  EXPECT_EQ(CloseWindowsOf(cls.c_str(), nullptr, kAnswerWait, 3), 0);
  EXPECT_TRUE(orvo::ipc::FindWindows(cls.c_str(), nullptr).empty());
  EXPECT_EQ(lingering.Wait(), 0);

  ChildProcess hung({ORVO_IPC_HELPER, narrow, "hang"});
  ASSERT_TRUE(hung.ReadLine(line));
  EXPECT_EQ(CloseWindowsOf(cls.c_str(), nullptr, 100, 3), 1);
}

// A player stopped (SIGSTOP) while the device manager signs out cannot
// answer, nor say what it is: it is left a close and counted, with a line,
// and it ends once it goes on. A stopped window of another class, left the
// same close, stays.
TEST(ClosePlayers, AStoppedPlayerIsLeftACloseThatItTakesWhenItGoesOn) {
  const std::wstring cls = L"StoppedPlayer" + std::to_wstring(getpid());
  const std::wstring otherCls = L"StoppedOther" + std::to_wstring(getpid());
  ChildProcess player({ORVO_IPC_HELPER, orvo::platform::WideToNarrow(cls)});
  ChildProcess other({ORVO_IPC_HELPER, orvo::platform::WideToNarrow(otherCls)});
  const GoesOnAtTheEnd playerGoesOn(player);
  const GoesOnAtTheEnd otherGoesOn(other);
  std::string line;
  ASSERT_TRUE(player.ReadLine(line));
  ASSERT_TRUE(other.ReadLine(line));
  player.Signal(SIGSTOP);
  other.Signal(SIGSTOP);
  ASSERT_TRUE(player.WaitForStop());
  ASSERT_TRUE(other.WaitForStop());

  // Both are counted (what they are is not known); windows of other
  // programs that answer late on a loaded machine may add to the count.
  constexpr UINT kAnswerWait = 30000;
  EXPECT_GE(CloseWindowsOf(cls.c_str(), nullptr, kAnswerWait, 3), 2);

  player.Signal(SIGCONT);
  other.Signal(SIGCONT);
  EXPECT_EQ(player.Wait(), 0);
  ASSERT_EQ(orvo::ipc::FindWindows(otherCls.c_str(), nullptr).size(), 1u);
  EXPECT_EQ(CloseWindowsOf(otherCls.c_str(), nullptr, kAnswerWait, 3), 0);
  EXPECT_EQ(other.Wait(), 0);
}

}  // namespace
