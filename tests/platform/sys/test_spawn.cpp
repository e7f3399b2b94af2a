// The process launcher: what the child gets on its standard input, and that
// it inherits no descriptor of this process above standard error.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
