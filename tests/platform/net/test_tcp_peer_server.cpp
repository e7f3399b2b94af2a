// The fakes' listening side, as the camera simulator runs it for hours.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "peers/tcp_peer_server.h"

namespace {

// Connects to 127.0.0.1:`port` and waits until the server closes.
bool ConnectAndWaitForClose(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool closed = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    char byte;
    closed = ::recv(fd, &byte, 1, 0) == 0;
  }
  ::close(fd);
  return closed;
}

// Every connection runs on a thread of its own; the threads of those that
// ended are joined as new ones come, not only when the server stops (the
// simulator's cameras are probed every few seconds, and each thread kept
// holds its stack: it ran out of address space after some hours).
TEST(TcpPeerServer, TheThreadsOfEndedConnectionsAreNotKept) {
  orvo::test::TcpPeerServer server([](orvo::test::PeerConnection&) {});
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(ConnectAndWaitForClose(server.port()));
  EXPECT_LE(server.ThreadsKeptForTesting(), 4u);
}

}  // namespace
