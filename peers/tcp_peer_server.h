// The listening side of every fake: 127.0.0.1 on an ephemeral port, one
// thread per accepted connection running the fake's handler. Stop (or the
// destructor) shuts every connection down, which ends each handler's
// waits, and joins the threads.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "peers/peer_connection.h"
#include "peers/test_certificates.h"
#include "platform/base/wintypes.h"

namespace orvo::test {

class TcpPeerServer {
 public:
  using Handler = std::function<void(PeerConnection&)>;

  // `tls`, when given, makes every connection TLS with its server
  // certificate.
  explicit TcpPeerServer(Handler handler, const TestCertificates* tls = nullptr);
  ~TcpPeerServer();
  TcpPeerServer(const TcpPeerServer&) = delete;
  TcpPeerServer& operator=(const TcpPeerServer&) = delete;

  WORD port() const { return port_; }
  void Stop();

  // Connection threads not yet joined (those running and those just ended).
  std::size_t ThreadsKeptForTesting();

 private:
  void AcceptLoop();
  // Joins the threads of connections that have ended: a camera of the
  // simulator is probed every few seconds for hours, and each thread kept
  // holds its stack.
  void JoinEndedThreads();

  Handler handler_;
  void* tlsContext_ = nullptr;  // SSL_CTX*
  int listenFd_ = -1;
  WORD port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::mutex mutex_;
  std::list<std::thread> connectionThreads_;
  std::vector<std::thread::id> endedThreads_;
  std::list<int> openDescriptors_;
};

}  // namespace orvo::test
