/*
 * Starts a program with posix_spawn, its standard output sent into a pipe whose read end the
 * object keeps, and splits what arrives into lines held in pending_. ReadLine, Wait and
 * WaitForStop each poll against a steady-clock deadline, and Wait drains the output before it
 * reaps. reaped_ records that waitpid has collected the child, so Signal, WaitForStop and the
 * destructor leave that pid alone afterwards; the destructor kills and reaps a child not yet
 * reaped.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace orvo::test {

namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with `changes` added or in place.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // An entry is dropped when any change has the same name, the text before the first '='; a
    // "PATH=/x" change thus removes the inherited PATH entry.
    for (const auto& change : changes) replaced = replaced || NameOf(change) == NameOf(entry);
    if (!replaced) entries.push_back(entry);
  }
  // Changes go after the kept entries, in the order given.
  entries.insert(entries.end(), changes.begin(), changes.end());
  return entries;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& errorFile) {
  int fds[2];
  // On failure pid_ and out_ stay -1, so started() is false and every other method does nothing.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the child's standard output, while both pipe ends themselves
  // close at exec.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> entries = Environment(environment);
  std::vector<char*> envp;
  // envp points into `entries`, which must stay alive until posix_spawn returns.
  for (auto& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  // posix_spawn does no PATH search, so argv[0] must be a path; argv must not be empty.
  if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Closing the write end here lets reads see end of output once the child's copy closes.
  close(fds[1]);
  out_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

bool ChildProcess::ReadLine(std::string& line, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto newline = pending_.find('\n');
    if (newline != std::string::npos) {
      line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{out_, POLLIN, 0};
    // A time-out or poll error goes back to the deadline check.
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // At end of output, a last line without a line break stays in pending_ and is not returned.
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

void ChildProcess::Signal(int signo) {
  if (pid_ > 0 && !reaped_) kill(pid_, signo);
}

bool ChildProcess::WaitForStop(std::chrono::milliseconds timeout) {
  if (pid_ <= 0 || reaped_) return false;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    // WNOHANG returns 0 while nothing changed; WUNTRACED also reports a stop.
    const pid_t changed = waitpid(pid_, &status, WUNTRACED | WNOHANG);
    if (changed == pid_ && WIFSTOPPED(status)) return true;
    if (changed == pid_ || changed < 0) {
      // An exit or death means the child was collected; a waitpid error does not.
      reaped_ = changed == pid_;
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no signal to wait on: the state is polled
  }
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return -1;
  // The child's end closes its output: wait for that first, then reap.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string ignored;
  // Discards lines until end of output or the deadline.
  while (ReadLine(ignored, std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now()))) {
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    // Blocks only when time is left, as when the output ended before the exit.
    waitpid(pid_, &status, 0);
  }
  reaped_ = true;
  // A child ended by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orvo::test
