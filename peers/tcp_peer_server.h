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

 private:
  void AcceptLoop();

  Handler handler_;
  void* tlsContext_ = nullptr;  // SSL_CTX*
  int listenFd_ = -1;
  WORD port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::mutex mutex_;
  std::list<std::thread> connectionThreads_;
  std::list<int> openDescriptors_;
};

}  // namespace orvo::test
