// The connection to an RTSP server, relayed through loopback: the RTSP
// library (libavformat) connects to the relay, and the relay passes the
// library's requests to the server unchanged and the server's bytes back
// only as far as the server stream check (server_stream_check.h) lets
// them. The library gives no way to bound what it reads, so the relay
// holds the bytes it may read; past a bound the relay ends both connections
// and the library sees the session end.
//
// Thread contract: the session's thread calls Connect, Start and the
// destructor. Start starts the relay's own thread, which takes the
// library's connection and pumps bytes until either side closes, the check
// fails, the connection's stop flag is set or the destructor asks it to
// end; the destructor waits for it (about 100 ms at most). The sockets and
// the check are the relay thread's alone between Start and that wait; the
// flags are atomic.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace orvo::rtsp {

class ServerRelay {
 public:
  using Clock = std::chrono::steady_clock;

  // `stop` is the connection's stop flag; `logName` names the server in
  // log lines (no password), which go out under the subject `tag`.
  ServerRelay(const std::atomic<bool>& stop, std::string logName, std::wstring tag);
  ~ServerRelay();
  ServerRelay(const ServerRelay&) = delete;
  ServerRelay& operator=(const ServerRelay&) = delete;

  // Looks `host` up and connects to it at `port` before `deadline`, or
  // until the stop flag is set (a name's lookup itself is not interrupted).
  // 0, or a negative errno value.
  int Connect(const std::string& host, const std::string& port, Clock::time_point deadline);

  // Listens on 127.0.0.1 and starts the relay's thread, which takes the
  // first connection that comes from this process before `deadline`.
  // Answers the port, or a negative errno value.
  int Start(Clock::time_point deadline);

 private:
  void Run(int listener, Clock::time_point deadline);
  int AcceptOwnConnection(int listener, Clock::time_point deadline);
  void Pump(int client);
  bool Ending() const { return stop_.load() || end_.load(); }

  const std::atomic<bool>& stop_;
  std::atomic<bool> end_{false};
  std::string logName_;
  std::wstring tag_;
  int server_ = -1;
  std::thread thread_;
};

}  // namespace orvo::rtsp
