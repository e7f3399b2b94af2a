// The process launcher: what the child gets on its standard input, and that
// it inherits no descriptor of this process above standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "peers/wait_bound.h"
#include "platform/sys/spawn.h"
#include "rigs/test_window.h"
#include "tests/support/program_folder.h"

namespace {

// Starts the helper, which writes its report to <folder>/report, and
// returns the report once the helper has ended.
std::string RunHelper(const orvo::test::ProgramFolder& folder, const std::string* input) {
  const std::string report = folder.path() + "/report";
  const std::vector<std::string> argv{ORVO_SPAWN_CHILD_HELPER, report};
  const pid_t child = input ? orvo::sys::SpawnWithInput(argv, *input) : orvo::sys::SpawnDetached(argv);
  EXPECT_GT(child, 0);
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return !orvo::sys::ChildRunning(child); }));
  std::ifstream file(report);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(Spawn, TheChildReadsItsInputToTheEnd) {
  orvo::test::ProgramFolder folder;
  // Larger than a pipe's buffer, so the writer must wait for the reader.
  std::string input = "{\"Cameras\": [";
  input += std::string(200000, 'x');
  input += "]}\n";
  const std::string report = RunHelper(folder, &input);
  EXPECT_EQ(report.substr(0, report.find('\n')), "fds:");
  // Compared whole, not printed: the text is long.
  EXPECT_TRUE(report == "fds:\ninput: " + input) << report.size() << " bytes reported";
}

TEST(Spawn, TheChildInheritsNoDescriptorAboveStandardError) {
  orvo::test::ProgramFolder folder;
  // Descriptors opened without close-on-exec, as code outside the layer may.
  int open[2];
  ASSERT_EQ(pipe(open), 0);
  const std::string input = "x";
  EXPECT_EQ(RunHelper(folder, &input), "fds:\ninput: x");
  // The plain launcher too; the child's standard input is this process's.
  const std::string report = RunHelper(folder, nullptr);
  EXPECT_EQ(report.substr(0, report.find('\n')), "fds:");
  close(open[0]);
  close(open[1]);
}

TEST(Spawn, AProgramThatCannotStartIsAnError) {
  EXPECT_EQ(orvo::sys::SpawnWithInput({"/nonexistent/program"}, "x"), -1);
  EXPECT_EQ(orvo::sys::SpawnDetached({}), -1);
}

// A child that ends while this program ends is still reaped and counted
// out, though the program's static destructors have run by then. The child
// waits on a pipe that a handler at exit opens; that handler runs after the
// statics made since it was registered are gone (ctest runs this test alone
// in its program). A broken count is a use-after-free, which the address
// sanitizer ends the program with.
TEST(Spawn, AChildEndingAsTheProgramEndsIsStillCountedOut) {
  static char folder[] = "/tmp/orvo-spawn-XXXXXX";
  static char pipe[sizeof folder + 8];
  static pid_t child = -1;
  ASSERT_TRUE(mkdtemp(folder));
  std::snprintf(pipe, sizeof pipe, "%s/end", folder);
  ASSERT_EQ(mkfifo(pipe, 0600), 0);
  std::atexit([] {
    if (child > 0) {
      const int end = open(pipe, O_WRONLY);  // the child reads it: it ends now
      if (end >= 0) close(end);
      const auto deadline = std::chrono::steady_clock::now() + orvo::test::kConditionWait;
      while (orvo::sys::ChildRunning(child) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    unlink(pipe);
    rmdir(folder);
  });
  child = orvo::sys::SpawnDetached({"sh", "-c", "cat \"$0\" > /dev/null", pipe});
  EXPECT_GT(child, 0);
}

}  // namespace
