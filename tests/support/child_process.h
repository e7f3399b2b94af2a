// A program started by a test, with its standard output read line by line
// under a time-out. The destructor ends it (SIGKILL) if it still runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "peers/wait_bound.h"

namespace orvo::test {

class ChildProcess {
 public:
  // `environment` adds or replaces "NAME=value" entries of this process's
  // environment; with `errorFile` its standard error goes to that file.
  explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                        const std::string& errorFile = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of its output (without the line break); false on time-out
  // or end of output.
  bool ReadLine(std::string& line, std::chrono::milliseconds timeout = kConditionWait);
  // Waits for its end; its exit status, or -1 on time-out.
  int Wait(std::chrono::milliseconds timeout = kConditionWait);
  // Sends it a signal.
  void Signal(int signo);
  // Waits until it is stopped (SIGSTOP); false on time-out or when it ended.
  bool WaitForStop(std::chrono::milliseconds timeout = kConditionWait);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  bool reaped_ = false;
};

}  // namespace orvo::test
