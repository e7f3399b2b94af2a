// One RTSP connection of the library: a thread that opens the session over
// TCP, reads the H.264 stream and calls the callbacks, until the server
// ends it or Stop is called.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/media/rtsp/haldrun_rtsp.h"

namespace orvo::rtsp {

// The whole set-up of a session (name lookup aside: connection, every
// request and answer up to PLAY) ends within this bound, however the
// server answers; past it the connection is reported refused.
constexpr auto kSetUpBound = std::chrono::seconds(10);

struct Callbacks {
  RtspFrameCallback onFrame = nullptr;
  RtspStatusCallback onStatus = nullptr;
  RtspAliveCallback onAlive = nullptr;
  void* context = nullptr;
};

class Connection {
 public:
  Connection(std::string url, Callbacks callbacks);
  ~Connection();  // Stop
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Starts the thread; false when none could be started.
  bool Start();
  // Asks the thread to end and waits for it (reads and the session set-up
  // are interrupted within about 100 ms). On the connection's own thread it
  // only asks; the thread then ends after the callback returns. While the
  // session is being opened (a host name's lookup cannot be interrupted) it
  // only asks too; the thread ends after the lookup, calling nothing more.
  void Stop();

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::thread thread_;
};

// The URL without its user information, for log lines.
std::string UrlForLog(const std::string& url);

}  // namespace orvo::rtsp
