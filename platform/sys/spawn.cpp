#include "platform/sys/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <thread>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"

extern char** environ;

namespace orvo::sys {
namespace {

// The started children not reaped yet. Never destroyed: a detached reaper
// counts its child out whenever the child ends, also while this process
// ends and runs its static destructors.
orvo::platform::Mutex& runningLock = *new orvo::platform::Mutex;
std::set<pid_t>& Running() REQUIRES(runningLock) {
  static auto* const running = new std::set<pid_t>;
  return *running;
}

// Starts the child with `input` (a pipe's read end, or -1 for this
// process's own standard input) as its standard input. Every descriptor
// above 2 is closed in the child, also those opened without close-on-exec
// by code this process does not control. -1 with errno when not started.
// The caller holds runningLock, so the child is counted before it is reaped.
pid_t Start(const std::vector<std::string>& argv, int input) REQUIRES(runningLock) {
  if (argv.empty()) {
    errno = EINVAL;
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t child = 0;
  const int error = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    errno = error;
    return -1;
  }
  Running().insert(child);
  return child;
}

void Reap(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  orvo::platform::MutexLock lock(runningLock);
  Running().erase(child);
}

// Writes the whole text, closes the pipe and reaps the child. SIGPIPE is
// blocked on this thread, so a child that ends early only makes the write
// fail; a SIGPIPE left pending goes with the thread.
void FeedAndReap(int fd, pid_t child, const std::string& text) {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Program start",
                               L"a started program did not take its standard input");
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  Reap(child);
  const timespec none{0, 0};
  while (sigtimedwait(&pipe, nullptr, &none) > 0) {
  }
}

}  // namespace

pid_t SpawnDetached(const std::vector<std::string>& argv) {
  orvo::platform::MutexLock lock(runningLock);
  const pid_t child = Start(argv, -1);
  // Reaped on a helper so the caller never waits for the program.
  if (child > 0) std::thread(Reap, child).detach();
  return child;
}

pid_t SpawnWithInput(const std::vector<std::string>& argv, std::string input) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t child = -1;
  {
    orvo::platform::MutexLock lock(runningLock);
    child = Start(argv, fds[0]);
  }
  const int error = errno;
  close(fds[0]);
  if (child < 0) {
    close(fds[1]);
    errno = error;
    return -1;
  }
  std::thread(FeedAndReap, fds[1], child, std::move(input)).detach();
  return child;
}

bool ChildRunning(pid_t child) {
  orvo::platform::MutexLock lock(runningLock);
  return Running().count(child) != 0;
}

}  // namespace orvo::sys
