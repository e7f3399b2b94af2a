// A TCP gate in front of a simulated camera: it listens on its own
// loopback port (the one the player is given) and forwards every
// connection to the camera's port, until told to fail as a camera or its
// network fails:
//   - Drop: every connection is reset and new ones are accepted and closed
//     at once (the network drops);
//   - Stall: connections stay open and new ones are accepted, but no byte
//     goes either way (the camera freezes);
//   - Down: the gate stops listening and closes every connection (the
//     camera reboots: connections are refused);
//   - Open: forwarding again (on the same port after Down).
//
// Thread contract: one thread of its own moves the bytes; SetState may be
// called from any thread and takes effect within the thread's poll step.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace orvo::bench {

class FaultGate {
 public:
  enum class State { Open, Drop, Stall, Down };

  explicit FaultGate(int upstreamPort);
  ~FaultGate();
  FaultGate(const FaultGate&) = delete;
  FaultGate& operator=(const FaultGate&) = delete;

  int port() const { return port_; }
  void SetState(State state) { state_ = state; }

 private:
  struct Pair {
    int client = -1, camera = -1;
  };
  void Loop();
  bool Listen();
  void Accept();
  void CloseAll(bool reset);
  // Moves what is waiting on `from` to `to`; false when the pair ended.
  static bool Forward(int from, int to);

  const int upstreamPort_;
  int port_ = 0;
  int listenFd_ = -1;
  std::vector<Pair> pairs_;
  std::atomic<State> state_{State::Open};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace orvo::bench
