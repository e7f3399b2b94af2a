/*
 * Runs one thread of its own, started by the constructor, that polls the listening socket and
 * every client/camera pair, joins each new client to a fresh connection to the upstream loopback
 * port, and copies bytes both ways with Forward. SetState only writes an atomic; Loop compares it
 * with the state it last applied and, on a change, resets every pair (Drop) or closes the pairs
 * and the listener (Down), listening again on the same port once the state leaves Down. In Stall
 * only the listener is polled, so accepted pairs stay open but carry nothing. After construction,
 * pairs_ and listenFd_ are used only by that thread, and by the destructor once it has joined it.
 */
#include "bench/fault_gate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace orvo::bench {

namespace {

// Poll timeout and sleep step; it bounds how long a state change or a stop takes to be noticed.
constexpr int kPollStepMs = 20;

// Port 0 asks bind for any free port.
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// A write that waits at most a few seconds for a client that reads slowly.
void LimitSendWait(int fd) {
  // After 5 s a blocked send fails, Forward reports the pair ended and Loop closes both sockets.
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// With reset false this is an ordinary close, which sends queued data and then a FIN.
void Close(int fd, bool reset) {
  if (reset) {
    linger hard{1, 0};  // a reset, as when the network goes
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  ::close(fd);
}

}  // namespace

// Listen runs before the thread exists, so port() is set on return and a failure throws with no
// thread to join.
FaultGate::FaultGate(int upstreamPort) : upstreamPort_(upstreamPort) {
  if (!Listen()) throw std::runtime_error("fault gate: cannot listen on 127.0.0.1");
  thread_ = std::thread([this] { Loop(); });
}

// stopping_ comes first so that Loop leaves within one poll step; only after the join may the
// sockets be closed here.
FaultGate::~FaultGate() {
  stopping_ = true;
  thread_.join();
  CloseAll(false);
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool FaultGate::Listen() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // port_ is 0 on the first call; after Down it holds the port found below, so the gate comes back
  // on it, with SO_REUSEADDR letting the bind succeed while old connections linger.
  sockaddr_in address = Loopback(port_);
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // getsockname gives the port the kernel chose.
  port_ = ntohs(address.sin_port);
  return true;
}

void FaultGate::Accept() {
  const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  // In Drop a client is accepted only to be reset at once.
  if (state_ == State::Drop) return Close(client, true);
  const int camera = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(upstreamPort_);
  // If the camera refuses, the client is reset too, as if the camera itself refused.
  if (::connect(camera, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(camera);
    return Close(client, true);
  }
  LimitSendWait(client);
  LimitSendWait(camera);
  // A pair added here is appended after the ones polled in this step.
  pairs_.push_back({client, camera});
}

void FaultGate::CloseAll(bool reset) {
  for (const Pair& pair : pairs_) {
    Close(pair.client, reset);
    Close(pair.camera, reset);
  }
  pairs_.clear();
}

bool FaultGate::Forward(int from, int to) {
  char buffer[65536];
  const ssize_t got = ::recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got == 0) return false;
  // No data yet keeps the pair; a reset or other error ends it.
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  for (ssize_t sent = 0; sent < got;) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; the loop
    // covers partial sends.
    const ssize_t n = ::send(to, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

void FaultGate::Loop() {
  // Starts equal to state_'s initial value, so nothing is applied until SetState changes it.
  State applied = State::Open;
  while (!stopping_) {
    const State state = state_;
    // A change to Stall or Open needs no action here; Stall only stops the pairs being polled
    // below.
    if (state != applied) {
      if (state == State::Drop) CloseAll(true);
      if (state == State::Down) {
        CloseAll(false);
        ::close(listenFd_);
        listenFd_ = -1;
      }
      applied = state;
    }
    // Back from Down on the same port (retried while the port is busy).
    if (state != State::Down && listenFd_ < 0 && !Listen()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollStepMs));
      continue;
    }
    std::vector<pollfd> polled;
    if (listenFd_ >= 0) polled.push_back({listenFd_, POLLIN, 0});
    const bool moving = state == State::Open;
    if (moving)
      for (const Pair& pair : pairs_) {
        polled.push_back({pair.client, POLLIN, 0});
        polled.push_back({pair.camera, POLLIN, 0});
      }
    if (polled.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollStepMs));
      continue;
    }
    // On a timeout or poll error the loop starts over and rereads the state.
    if (::poll(polled.data(), polled.size(), kPollStepMs) <= 0) continue;
    // Taken now because Accept below may append to pairs_.
    const std::size_t polledPairs = moving ? pairs_.size() : 0;
    std::size_t next = 0;
    // When present, the listener is always the first entry in polled.
    if (listenFd_ >= 0 && (polled[next++].revents & POLLIN)) Accept();
    if (!moving) continue;
    std::vector<Pair> kept;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
      const Pair& pair = pairs_[i];
      bool alive = true;
      if (i < polledPairs) {  // pairs accepted in this step were not polled
        const short fromClient = polled[next++].revents, fromCamera = polled[next++].revents;
        // POLLHUP and POLLERR also go through Forward, whose recv then returns 0 or an error and
        // ends the pair.
        if (fromClient & (POLLIN | POLLHUP | POLLERR)) alive = Forward(pair.client, pair.camera);
        if (alive && (fromCamera & (POLLIN | POLLHUP | POLLERR))) alive = Forward(pair.camera, pair.client);
      }
      if (alive) {
        kept.push_back(pair);
      } else {
        ::close(pair.client);
        ::close(pair.camera);
      }
    }
    // The rebuilt list keeps the pairs' order, matching the order they are polled in next time.
    pairs_ = std::move(kept);
  }
}

}  // namespace orvo::bench
