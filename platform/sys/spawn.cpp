#include "platform/sys/spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace orvo::sys {
namespace {

std::mutex runningLock;
std::set<pid_t>& Running() {
  static std::set<pid_t> running;
  return running;
}

}  // namespace

pid_t SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  std::lock_guard lock(runningLock);
  if (const int error = posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ); error != 0) {
    errno = error;
    return -1;
  }
  Running().insert(child);
  // Reaped on a helper so the caller never waits for the program.
  std::thread([child] {
    waitpid(child, nullptr, 0);
    std::lock_guard lock(runningLock);
    Running().erase(child);
  }).detach();
  return child;
}

bool ChildRunning(pid_t child) {
  std::lock_guard lock(runningLock);
  return Running().count(child) != 0;
}

}  // namespace orvo::sys
