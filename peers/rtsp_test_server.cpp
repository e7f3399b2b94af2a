/*
 * RtspTestServer runs the launcher as a child process. The constructor spawns it with its standard
 * input and output on pipes, reads the "PORT <n>" line to learn the port, and keeps the write end
 * of the child's input. The destructor closes that pipe, which the launcher takes as its cue to
 * end, and kills it after about two seconds if it has not exited. Stall and Resume stop and
 * continue the process, so a test can freeze the stream while its sockets stay open.
 */
#include "peers/rtsp_test_server.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

// Passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

namespace orvo::test {
namespace {

// Reads the server's first line ("PORT <n>") within `timeout`.
int ReadPort(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Reads until a newline arrives; anything after it is ignored.
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A time-out gives 0, which the constructor treats as failure.
    if (left.count() <= 0) return 0;
    pollfd p{fd, POLLIN, 0};
    // A poll time-out or interruption loops back, and the remaining time is recomputed.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char c[64];
    const ssize_t n = read(fd, c, sizeof c);
    // End of file means the launcher exited before printing its port.
    if (n <= 0) return 0;
    line.append(c, static_cast<size_t>(n));
  }
  int port = 0;
  // A line that is not "PORT <n>" also gives 0.
  return std::sscanf(line.c_str(), "PORT %d", &port) == 1 ? port : 0;
}

}  // namespace

RtspTestServer::RtspTestServer(const std::string& h264File, const std::string& user, const std::string& password,
                               Auth auth, ParameterSets sets) {
  int toServer[2];
  int fromServer[2];
  if (pipe(toServer) != 0) throw std::runtime_error("pipe");
  if (pipe(fromServer) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's input is the read end of toServer and its output the write end of fromServer.
  posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
  // The child must hold no write end of its own input; otherwise closing input_ would never give
  // it end of file.
  posix_spawn_file_actions_addclose(&actions, toServer[1]);
  posix_spawn_file_actions_addclose(&actions, fromServer[0]);
  std::vector<std::string> args = {ORVO_RTSP_LAUNCHER,
                                   h264File,
                                   user,
                                   password,
                                   auth == Auth::Digest ? "digest" : "basic",
                                   sets == ParameterSets::InBand ? "in-band" : "description"};
  std::vector<char*> argv;
  // args outlives the spawn, so these pointers stay valid for it.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, ORVO_RTSP_LAUNCHER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closing the child's ends here lets ReadPort see end of file once the child exits.
  close(toServer[0]);
  close(fromServer[1]);
  // Kept open for the child's whole life; closing it tells the launcher to end.
  input_ = toServer[1];
  if (spawned != 0) {
    // With pid_ at -1, the destructor and Kill do nothing.
    pid_ = -1;
    close(fromServer[0]);
    throw std::runtime_error("the RTSP launcher does not start");
  }
  // Waits up to 20 seconds.
  port_ = ReadPort(fromServer[0], std::chrono::seconds(20));
  close(fromServer[0]);
  if (port_ == 0) {
    // A throwing constructor runs no destructor, so the child is killed and reaped here.
    Kill();
    throw std::runtime_error("the RTSP launcher does not listen");
  }
}

RtspTestServer::~RtspTestServer() {
  if (pid_ <= 0) return;
  // A stalled child is continued first so it can see its input close and exit.
  kill(pid_, SIGCONT);
  close(input_);
  input_ = -1;
  // It ends when its input closes; a server that does not is killed.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    pollfd none{-1, 0, 0};
    // A poll with no descriptors serves as a 10 ms sleep.
    poll(&none, 0, 10);
  }
  Kill();
}

std::string RtspTestServer::Url(const std::string& user, const std::string& password, const std::string& path) const {
  return "rtsp://" + user + ":" + password + "@127.0.0.1:" + std::to_string(port_) + path;
}

// A stopped process keeps its sockets open, so the client sees silence, not a close.
void RtspTestServer::Stall() { kill(pid_, SIGSTOP); }
void RtspTestServer::Resume() { kill(pid_, SIGCONT); }

void RtspTestServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaping leaves no zombie behind.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  if (input_ >= 0) close(input_);
  input_ = -1;
}

}  // namespace orvo::test
