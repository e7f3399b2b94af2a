/*
 * Starts a private Xvfb and learns the display number it chose from a pipe it writes to. It kills
 * the server on Cut or destruction. name_ stays empty unless a whole line arrived within 20
 * seconds.
 */
#include "tests/support/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

extern char** environ;

namespace orvo::test {
namespace {

constexpr int kStartTimeoutMs = 20000;

}  // namespace

XvfbDisplay::XvfbDisplay() {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the server; only the descriptor 3 duplicated below
  // reaches it.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The server writes the display number it took to descriptor 3.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* args[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "640x480x24", nullptr};
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end so the read sees end of file if the server exits without
  // writing.
  close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (pid_ > 0 && (number.empty() || number.back() != '\n')) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd pfd{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
    char c = 0;
    const ssize_t n = read(fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty() && number.back() == '\n') name_ = ":" + number.substr(0, number.size() - 1);
}

XvfbDisplay::~XvfbDisplay() { Cut(); }

void XvfbDisplay::Cut() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaping the killed server leaves no zombie, and pid_ = -1 makes a second Cut, as from the
  // destructor, do nothing.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace orvo::test
