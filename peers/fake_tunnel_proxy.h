// A forward proxy as HTTPS requests meet it when `https_proxy` names one:
// it answers "CONNECT host:port" with 200 and then relays the bytes both
// ways, unread, until the client closes or the proxy stops. Loopback,
// ephemeral port.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "peers/tcp_peer_server.h"

namespace orvo::test {

class FakeTunnelProxy {
 public:
  FakeTunnelProxy();

  WORD port() const { return server_.port(); }
  // The "host:port" of every tunnel asked for, in order.
  std::vector<std::string> Targets() const;

 private:
  void Serve(PeerConnection& client);

  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  TcpPeerServer server_;  // last: its threads end before the rest goes
};

}  // namespace orvo::test
