// The end of the program: workers the layer started are waited for before
// the program's loop function returns, so none outlives the statics; a
// signal and a lost display close the program through its close path.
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

// exit() before the end of the loop, on the UI thread (also inside a
// message a worker sent it) or on a worker, stops the workers before any
// static goes, those first made after the program began too, tells no
// window and ends with exit()'s status. The worker that sent the message is
// released; the one that called exit() waits for no one, itself neither.
TEST(ProgramExit, ExitBeforeTheEndOfTheLoopStopsTheWorkersFirst) {
  const struct {
    const char* mode;
    int workersEnded;
    int status;
  } cases[] = {{"exit", 3, 1}, {"exit-in-send", 4, 1}, {"worker-exit", 3, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ErrorFile errors;
    ChildProcess program({ORVO_PROGRAM_END_HELPER, c.mode}, {}, errors.path());
    std::vector<std::string> expected = {"ready"};
    expected.insert(expected.end(), c.workersEnded, "worker ended");
    EXPECT_EQ(LinesUntilTheEnd(program), expected);
    EXPECT_EQ(program.Wait(), c.status);
    const std::string text = errors.Text();
    EXPECT_NE(text.find("through exit() before its loop ended"), std::string::npos) << text;
    EXPECT_EQ(text.find("Threads still running"), std::string::npos) << text;
    EXPECT_TRUE(NoSanitizerReport(text)) << text;
  }
}

TEST(ProgramExit, ALostDisplayClosesTheProgramThroughItsClosePath) {
  orvo::test::XvfbDisplay display;
  if (!display.running()) GTEST_SKIP() << "no Xvfb to show windows on";
  ErrorFile errors;
  ChildProcess program({ORVO_PROGRAM_END_HELPER}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()}, errors.path());
  std::string line;
  ASSERT_TRUE(program.ReadLine(line, std::chrono::seconds(30))) << errors.Text();
  ASSERT_EQ(line, "ready");
  display.Cut();
  // As on a signal: the window system's library never gets to end the
  // process with exit(1) from inside the box's loop.
  const std::vector<std::string> expected = {"end session",  "box returned", "window destroyed",
                                             "worker ended", "worker ended", "worker ended"};
  EXPECT_EQ(LinesUntilTheEnd(program), expected);
  EXPECT_EQ(program.Wait(), 0);
  const std::string text = errors.Text();
  EXPECT_NE(text.find("The display is gone: the program closes"), std::string::npos) << text;
  EXPECT_TRUE(NoSanitizerReport(text)) << text;
}

// The display goes while the UI thread changes a window's caption inside a
// message a worker sent: the window system's library finds the connection
// broken in that call, outside the window system's events. The call
// returns, the sender is released, and the program closes through its
// close path, no thread left behind.
TEST(ProgramExit, ALostDisplayWhileTheCaptionChangesClosesTheProgramThroughItsClosePath) {
  orvo::test::XvfbDisplay display;
  if (!display.running()) GTEST_SKIP() << "no Xvfb to show windows on";
  ErrorFile errors;
  ChildProcess program({ORVO_PROGRAM_END_HELPER, "caption"}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()},
                       errors.path());
  std::string line;
  ASSERT_TRUE(program.ReadLine(line, std::chrono::seconds(30))) << errors.Text();
  ASSERT_EQ(line, "captioning");
  display.Cut();
  program.Signal(SIGUSR1);  // the caption changes a few times more, then the handler returns
  std::vector<std::string> lines = LinesUntilTheEnd(program);
  // The sender ends once its message was handled, the others at the end.
  const auto workersEnded = std::count(lines.begin(), lines.end(), "worker ended");
  lines.erase(std::remove(lines.begin(), lines.end(), "worker ended"), lines.end());
  const std::vector<std::string> expected = {"end session", "box returned", "window destroyed"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(workersEnded, 4);
  EXPECT_EQ(program.Wait(), 0);
  const std::string text = errors.Text();
  EXPECT_NE(text.find("Xlib found the display connection broken"), std::string::npos) << text;
  EXPECT_NE(text.find("The display is gone: the program closes"), std::string::npos) << text;
  EXPECT_EQ(text.find("Threads still running"), std::string::npos) << text;
  EXPECT_TRUE(NoSanitizerReport(text)) << text;
}
