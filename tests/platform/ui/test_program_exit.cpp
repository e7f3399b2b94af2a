// The end of the program: workers the layer started are waited for before
// the program's loop function returns, so none outlives the statics; a
// signal closes the program through its close path; a lost display (the
// window system's library then calls exit()) stops the workers before
// anything is destroyed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/xvfb_display.h"

namespace {

using orvo::test::ChildProcess;

// A file for a program's standard error, removed at the end.
class ErrorFile {
 public:
  ErrorFile() {
    char name[] = "/tmp/orvo-program-errors-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~ErrorFile() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }
  std::string Text() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
};

// Every line the program writes until its output ends.
std::vector<std::string> LinesUntilTheEnd(ChildProcess& program) {
  std::vector<std::string> lines;
  std::string line;
  while (program.ReadLine(line, std::chrono::seconds(30))) lines.push_back(line);
  return lines;
}

int CountOf(const std::vector<std::string>& lines, const std::string& wanted) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), wanted));
}

bool NoSanitizerReport(const std::string& errors) {
  return errors.find("Sanitizer") == std::string::npos && errors.find("runtime error") == std::string::npos;
}

}  // namespace

TEST(ProgramExit, TheLoopFunctionReturnsOnlyAfterItsWorkersEnded) {
  // The helper's worker takes 200 ms to stop after the loop ended.
  orvo::test::ChildProcess program({ORVO_EXIT_WAIT_HELPER});
  ASSERT_TRUE(program.started());
  std::string line;
  ASSERT_TRUE(program.ReadLine(line));
  EXPECT_EQ(line, "worker stopping");
  ASSERT_TRUE(program.ReadLine(line));
  EXPECT_EQ(line, "worker ended");
  ASSERT_TRUE(program.ReadLine(line));
  EXPECT_EQ(line, "program returned");
  EXPECT_EQ(program.Wait(), 0);
}

TEST(ProgramExit, ASignalClosesTheProgramThroughItsClosePath) {
  for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signo));
    ErrorFile errors;
    ChildProcess program({ORVO_PROGRAM_END_HELPER}, {}, errors.path());
    std::string line;
    ASSERT_TRUE(program.ReadLine(line, std::chrono::seconds(30)));
    ASSERT_EQ(line, "ready");
    program.Signal(signo);
    // The main window hears of it, the message box's loop ends, the window
    // is destroyed on the way out of the program and then the workers stop.
    const std::vector<std::string> expected = {"end session",  "box returned", "window destroyed",
                                               "worker ended", "worker ended", "worker ended"};
    EXPECT_EQ(LinesUntilTheEnd(program), expected);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_TRUE(NoSanitizerReport(errors.Text())) << errors.Text();
  }
}

TEST(ProgramExit, ALostDisplayStopsTheWorkersBeforeAnythingIsDestroyed) {
  orvo::test::XvfbDisplay display;
  if (!display.running()) GTEST_SKIP() << "no Xvfb to show windows on";
  ErrorFile errors;
  ChildProcess program({ORVO_PROGRAM_END_HELPER}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()}, errors.path());
  std::string line;
  ASSERT_TRUE(program.ReadLine(line, std::chrono::seconds(30)));
  ASSERT_EQ(line, "ready");
  display.Cut();
  const std::vector<std::string> lines = LinesUntilTheEnd(program);
  EXPECT_EQ(CountOf(lines, "end session"), 1);
  EXPECT_EQ(CountOf(lines, "worker ended"), 3);
  EXPECT_EQ(CountOf(lines, "static destroyed under a running worker"), 0);
  // The toolkit ends the process with exit(1) from inside the box's loop.
  EXPECT_EQ(program.Wait(), 1);
  const std::string text = errors.Text();
  EXPECT_NE(text.find("through exit(1)"), std::string::npos) << text;
  EXPECT_TRUE(NoSanitizerReport(text)) << text;
}
