#include "peers/fake_tunnel_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace orvo::test {
namespace {

// A connection to 127.0.0.1:`port`, or -1. Tunnels lead to the loopback
// fakes only.
int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The port of a "CONNECT host:port HTTP/1.1" request line, or -1.
int ConnectPort(const std::string& request, std::string* target) {
  static const std::string kVerb = "CONNECT ";
  if (request.compare(0, kVerb.size(), kVerb) != 0) return -1;
  const std::size_t end = request.find(' ', kVerb.size());
  if (end == std::string::npos) return -1;
  *target = request.substr(kVerb.size(), end - kVerb.size());
  const std::size_t colon = target->rfind(':');
  if (colon == std::string::npos) return -1;
  try {
    return std::stoi(target->substr(colon + 1));
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

FakeTunnelProxy::FakeTunnelProxy() : server_([this](PeerConnection& client) { Serve(client); }) {}

std::vector<std::string> FakeTunnelProxy::Targets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return targets_;
}

void FakeTunnelProxy::Serve(PeerConnection& client) {
  std::string request;
  if (!client.ReceiveUntil(request, "\r\n\r\n", 8192)) return;
  std::string target;
  const int port = ConnectPort(request, &target);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    targets_.push_back(target);
  }
  const int origin = port > 0 ? ConnectLoopback(port) : -1;
  if (origin < 0) {
    client.Send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  client.Send("HTTP/1.1 200 Connection established\r\n\r\n");
  // The origin's bytes go back on a thread of their own; the client's side
  // ends the tunnel (closed, or the proxy stopping), which ends the other.
  std::thread back([&client, origin] {
    char buffer[16384];
    ssize_t n;
    while ((n = ::recv(origin, buffer, sizeof buffer, 0)) > 0) {
      if (!client.Send(std::string_view(buffer, static_cast<std::size_t>(n)))) break;
    }
  });
  char buffer[16384];
  int n;
  while ((n = client.Receive(buffer, sizeof buffer)) > 0) {
    if (::send(origin, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) break;
  }
  ::shutdown(origin, SHUT_RDWR);
  back.join();
  ::close(origin);
}

}  // namespace orvo::test
