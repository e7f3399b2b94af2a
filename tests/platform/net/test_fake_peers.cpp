// The fakes as the camera simulator runs them: for hours, open to any
// local client.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "peers/fake_http_camera.h"
#include "peers/tcp_peer_server.h"
#include "platform/net/internet_session.h"

namespace {

// Connects to 127.0.0.1:`port`, sends `request` and reads until the server
// closes: what it answered, or nothing when it failed to connect.
std::string Exchange(int port, const std::string& request, bool* closed = nullptr) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  ssize_t n = -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  }
  if (closed) *closed = n == 0;
  ::close(fd);
  return answer;
}

bool ConnectAndWaitForClose(int port) {
  bool closed = false;
  Exchange(port, "", &closed);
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

// A request claiming a body larger than any client of ours sends (or a
// negative length) ends its own connection; the fake goes on answering.
TEST(FakeHttpCamera, ARequestClaimingAHugeBodyEndsOnlyItsConnection) {
  orvo::test::FakeHttpCamera camera;
  for (const char* length : {"99999999999999", "-1"}) {
    SCOPED_TRACE(length);
    bool closed = false;
    EXPECT_EQ(Exchange(camera.port(), std::string("POST /x HTTP/1.1\r\nContent-Length: ") + length + "\r\n\r\n",
                       &closed),
              "");
    EXPECT_TRUE(closed);
  }
  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/x").c_str()));
  DWORD status = 0;
  file->QueryInfoStatusCode(status);
  EXPECT_EQ(status, 404u);
}

}  // namespace
