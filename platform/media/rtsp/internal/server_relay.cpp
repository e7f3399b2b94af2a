#include "platform/media/rtsp/internal/server_relay.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/media/rtsp/internal/server_stream_check.h"

namespace orvo::rtsp {
namespace {

using Clock = ServerRelay::Clock;

// Every wait of the relay is cut into steps of this length, so a stop is
// seen within it.
constexpr int kStepMs = 100;
// Bytes held for each direction: a few RTP packets.
constexpr std::size_t kBufferBytes = 64 * 1024;

int StepUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, kStepMs));
}

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_family == AF_INET && b.sin_family == AF_INET && a.sin_port == b.sin_port &&
         a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// Whether the loopback connection `accepted` comes from a socket of this
// process: another program could reach the port first, and it must not be
// handed the server.
bool FromThisProcess(int accepted) {
  sockaddr_in peer{};
  sockaddr_in local{};
  socklen_t n = sizeof peer;
  if (getpeername(accepted, reinterpret_cast<sockaddr*>(&peer), &n) != 0) return false;
  n = sizeof local;
  if (getsockname(accepted, reinterpret_cast<sockaddr*>(&local), &n) != 0) return false;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] == '.' || fd == accepted) continue;
    sockaddr_in mine{};
    sockaddr_in theirs{};
    socklen_t m = sizeof mine;
    socklen_t t = sizeof theirs;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &m) == 0 && SameAddress(mine, peer) &&
        getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &t) == 0 && SameAddress(theirs, local)) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

// The bytes waiting to go one way.
struct Held {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kBufferBytes);
  std::size_t begin = 0;
  std::size_t end = 0;

  bool Empty() const { return begin == end; }
  std::size_t Room() const { return bytes.size() - end; }
  // Receives what fits, without taking it in (the caller moves `end`): the
  // count, 0 at the end of the stream, -1 on failure; `received` false when
  // nothing was there after all.
  long Receive(int fd, bool& received) {
    const ssize_t n = recv(fd, bytes.data() + end, Room(), MSG_DONTWAIT);
    received = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    return received ? n : 0;
  }
  // Sends what it can; false on failure.
  bool Send(int fd) {
    const ssize_t n = send(fd, bytes.data() + begin, end - begin, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    begin += static_cast<std::size_t>(n);
    if (begin == end) begin = end = 0;
    return true;
  }
};

}  // namespace

ServerRelay::ServerRelay(const std::atomic<bool>& stop, std::string logName, std::wstring tag)
    : stop_(stop), logName_(std::move(logName)), tag_(std::move(tag)) {}

ServerRelay::~ServerRelay() {
  end_ = true;
  if (thread_.joinable()) thread_.join();
  if (server_ >= 0) close(server_);
}

int ServerRelay::Connect(const std::string& host, const std::string& port, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return -EHOSTUNREACH;
  int error = ECONNREFUSED;
  for (addrinfo* a = found; a && server_ < 0 && !Ending(); a = a->ai_next) {
    const int fd = socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      continue;
    }
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      server_ = fd;
      break;
    }
    error = errno;
    while (error == EINPROGRESS && !Ending()) {
      if (Clock::now() >= deadline) {
        error = ETIMEDOUT;
        break;
      }
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, StepUntil(deadline)) > 0) {
        socklen_t n = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n) != 0) error = errno;
      }
    }
    if (error == 0) {
      server_ = fd;
    } else {
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (server_ >= 0) return 0;
  return Ending() ? -EINTR : -error;
}

int ServerRelay::Start(Clock::time_point deadline) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return -errno;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 4) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &n) != 0) {
    const int error = errno;
    close(listener);
    return -error;
  }
  try {
    thread_ = std::thread([this, listener, deadline] { Run(listener, deadline); });
  } catch (const std::system_error&) {
    close(listener);
    return -EAGAIN;
  }
  return ntohs(address.sin_port);
}

void ServerRelay::Run(int listener, Clock::time_point deadline) {
  const orvo::platform::DiagnosticTagScope subject(tag_);
  const int client = AcceptOwnConnection(listener, deadline);
  close(listener);
  if (client < 0) return;
  Pump(client);
  close(client);
  // The server's end goes with the library's: each sees the other gone.
  shutdown(server_, SHUT_RDWR);
}

int ServerRelay::AcceptOwnConnection(int listener, Clock::time_point deadline) {
  while (!Ending() && Clock::now() < deadline) {
    pollfd ready{listener, POLLIN, 0};
    if (poll(&ready, 1, StepUntil(deadline)) <= 0) continue;
    const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (FromThisProcess(fd)) return fd;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {},
                             L"RTSP: a connection from another program to the relay was refused");
    close(fd);
  }
  return -1;
}

void ServerRelay::Pump(int client) {
  ServerStreamCheck check;
  Held toClient;
  Held toServer;
  bool serverEnded = false;
  while (!Ending()) {
    if (serverEnded && toClient.Empty()) return;  // the library then reads the end
    pollfd fds[2] = {{server_, 0, 0}, {client, 0, 0}};
    if (!serverEnded && toClient.Room() > 0) fds[0].events |= POLLIN;
    if (!toServer.Empty()) fds[0].events |= POLLOUT;
    if (toServer.Room() > 0) fds[1].events |= POLLIN;
    if (!toClient.Empty()) fds[1].events |= POLLOUT;
    // A side with nothing to do is left out, so its hang-up does not spin.
    for (pollfd& p : fds) {
      if (p.events == 0) p.fd = -1;
    }
    const int ready = poll(fds, 2, kStepMs);
    if (ready < 0 && errno != EINTR) return;
    if (ready <= 0) continue;
    bool received = false;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR) && fds[0].events & POLLIN) {
      const std::size_t at = toClient.end;
      const long n = toClient.Receive(server_, received);
      if (n < 0) return;
      if (received && n == 0) serverEnded = true;
      const std::size_t passed = check.Take(toClient.bytes.data() + at, static_cast<std::size_t>(n));
      toClient.end += passed;
      if (check.Failed()) {
        const std::string line = "RTSP " + logName_ + ": the server sent " + check.Why() + "; the session ends\n";
        orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {}, orvo::platform::NarrowToWide(line));
        return;
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR) && fds[1].events & POLLIN) {
      const long n = toServer.Receive(client, received);
      if (n < 0 || (received && n == 0)) return;  // the library closed its end
      toServer.end += static_cast<std::size_t>(n);
    }
    if (fds[1].revents & (POLLOUT | POLLERR) && !toClient.Empty() && !toClient.Send(client)) return;
    if (fds[0].revents & (POLLOUT | POLLERR) && !toServer.Empty() && !toServer.Send(server_)) return;
  }
}

}  // namespace orvo::rtsp
