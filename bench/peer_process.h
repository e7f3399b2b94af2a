// The fakes of a benchmark in a process of their own, so that the measured
// process holds only the player (its CPU time, memory, threads and
// descriptors are the player's). The child is made before any thread of
// the parent, talks to it through two pipes and ends with it.
#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

extern "C" {
#include <libavutil/log.h>
}

namespace orvo::bench {

struct PeerProcess {
  pid_t pid = -1;
  int events = -1;   // the child's lines to the parent
  int control = -1;  // the parent's bytes to the child; closing it ends the child

  // Starts `serve(events, control)` in a child process that exits with its
  // result (without the exit-time checks: its leaks are the fakes').
  bool Start(const std::function<int(int events, int control)>& serve) {
    int up[2], down[2];
    if (::pipe2(up, O_CLOEXEC) != 0 || ::pipe2(down, O_CLOEXEC) != 0) return false;
    pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::close(up[0]);
      ::close(down[1]);
      av_log_set_level(AV_LOG_ERROR);
      ::_exit(serve(up[1], down[0]));
    }
    ::close(up[1]);
    ::close(down[0]);
    events = up[0];
    control = down[1];
    return true;
  }
  // Ends the child and waits for it.
  void End() {
    if (control >= 0) ::close(control);
    control = -1;
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    pid = -1;
  }
};

}  // namespace orvo::bench
