/*
 * Wraps a non-blocking TCP socket in blocking-style calls. Connect, send and receive retry the
 * system call and wait with poll in steps of at most 50 ms, so a cleared alive flag or a time-out
 * ends them promptly. Every time-out passes through EffectiveTimeout. A send that stops partway
 * keeps the rest of its message in unsent_, and the next send pushes that rest first so the stream
 * stays whole. SendAfterStop ignores the alive flag, uses one deadline, and then waits until the
 * kernel's send queue is empty.
 */
#include "platform/net/stream_socket.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "platform/base/thread.h"
#include "platform/net/internal/host_resolver.h"
#include "platform/net/net_settings.h"

namespace orvo::net {

namespace {

constexpr int kPollStepMs = 50;
// How often SendAfterStop looks whether the peer took its bytes (no poll
// event tells).
constexpr DWORD kTakenStepMs = 2;

void MakeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// EINTR is grouped with the would-block errors, so an interrupted call is retried after a wait.
bool WouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

}  // namespace

StreamSocket::StreamSocket(int descriptor) : fd_(descriptor) {
  if (fd_ >= 0) MakeNonBlocking(fd_);
}

StreamSocket::~StreamSocket() { Close(); }

// The moved-from object gets -1, so its destructor closes nothing.
StreamSocket::StreamSocket(StreamSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      sendTimeoutMs_(other.sendTimeoutMs_),
      receiveTimeoutMs_(other.receiveTimeoutMs_),
      lastError_(other.lastError_),
      unsent_(std::move(other.unsent_)) {}

StreamSocket& StreamSocket::operator=(StreamSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    sendTimeoutMs_ = other.sendTimeoutMs_;
    receiveTimeoutMs_ = other.receiveTimeoutMs_;
    lastError_ = other.lastError_;
    unsent_ = std::move(other.unsent_);
  }
  return *this;
}

void StreamSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // A new connection must not begin with the tail of an old message.
  unsent_.clear();
}

bool StreamSocket::WaitReady(short events, DWORD timeoutMs, bool watchAlive) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // The alive flag is checked before each poll step, so a stop is seen within one 50 ms step.
    if (watchAlive && !orvo::platform::ThreadAlive()) {
      lastError_ = SocketError::Cancelled;
      return false;
    }
    int step = kPollStepMs;
    if (timeoutMs != 0) {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      if (elapsed >= timeoutMs) {
        lastError_ = SocketError::TimedOut;
        return false;
      }
      // The last step shrinks to the time left: with 120 ms allowed and 100 elapsed, poll waits 20
      // ms.
      step = static_cast<int>(std::min<long long>(kPollStepMs, timeoutMs - elapsed));
    }
    pollfd p{fd_, events, 0};
    const int rc = ::poll(&p, 1, step);
    if (rc > 0) return true;  // ready, or an error the next call reports
    if (rc < 0 && errno != EINTR) {
      lastError_ = SocketError::Failed;
      return false;
    }
  }
}

bool StreamSocket::Connect(std::string_view host, WORD port, DWORD timeoutMs) {
  Close();
  timeoutMs = EffectiveTimeout(timeoutMs);
  const auto start = std::chrono::steady_clock::now();
  ResolvedAddress target;
  if (!ResolveHost(host, port, timeoutMs, target, lastError_)) return false;

  fd_ = ::socket(target.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) {
    lastError_ = SocketError::Failed;
    return false;
  }
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&target.address), target.length) != 0) {
    if (errno != EINPROGRESS) {
      lastError_ = SocketError::ConnectFailed;
      Close();
      return false;
    }
    DWORD left = 0;
    if (timeoutMs != 0) {
      const auto spent =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      // The connect wait gets what resolution left of one budget, and never less than 1 ms so that
      // a spent budget still times out instead of meaning "none". For example, 5000 ms with 4800
      // spent leaves 200.
      left = spent >= timeoutMs ? 1 : static_cast<DWORD>(timeoutMs - spent);
    }
    if (!WaitReady(POLLOUT, left)) {
      Close();
      return false;
    }
    int err = 0;
    socklen_t len = sizeof err;
    // Writability only shows that the attempt ended; SO_ERROR tells whether it succeeded.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      lastError_ = SocketError::ConnectFailed;
      Close();
      return false;
    }
  }
  lastError_ = SocketError::None;
  return true;
}

int StreamSocket::Send(const void* data, int length) {
  const DWORD timeoutMs = EffectiveTimeout(sendTimeoutMs_);
  // The send time-out bounds each wait on its own rather than the whole send, and the alive flag
  // is watched.
  return SendMessage(data, length, true, [timeoutMs] { return std::optional<DWORD>(timeoutMs); });
}

int StreamSocket::SendAfterStop(const void* data, int length, DWORD timeoutMs) {
  // One deadline covers both the send and the wait for the peer to take the bytes; the lambda
  // yields the time left, or nullopt once the deadline has passed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EffectiveTimeout(timeoutMs));
  const auto left = [deadline]() -> std::optional<DWORD> {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (ms <= 0) return std::nullopt;
    return static_cast<DWORD>(ms);
  };
  if (SendMessage(data, length, false, left) != length) return -1;
  return WaitTaken(left) ? length : -1;
}

template <typename WaitBound>
int StreamSocket::SendMessage(const void* data, int length, bool watchAlive, WaitBound waitMs) {
  // An earlier message's leftover is moved out and sent ahead of the new data; if it does not all
  // go out, the new data is not sent and -1 is returned.
  if (!unsent_.empty()) {
    std::string rest;
    rest.swap(unsent_);
    const int restLength = static_cast<int>(rest.size());
    if (SendBytes(rest.data(), restLength, watchAlive, waitMs) != restLength) return -1;
  }
  return SendBytes(data, length, watchAlive, waitMs);
}

template <typename WaitBound>
bool StreamSocket::WaitTaken(WaitBound waitMs) {
  for (;;) {
    int queued = 0;
    // A socket that cannot say (not a stream socket of the kernel's) counts
    // as taken, as before this wait.
    if (::ioctl(fd_, SIOCOUTQ, &queued) != 0 || queued <= 0) return true;
    // A connection the peer reset or ended takes nothing more.
    pollfd p{fd_, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP)) != 0) {
      lastError_ = SocketError::Closed;
      return false;
    }
    const std::optional<DWORD> wait = waitMs();
    if (!wait) {
      lastError_ = SocketError::TimedOut;
      return false;
    }
    // Sleeps at most 2 ms at a time, and less when the deadline is nearer.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(*wait, kTakenStepMs)));
  }
}

template <typename WaitBound>
int StreamSocket::SendBytes(const void* data, int length, bool watchAlive, WaitBound waitMs) {
  if (fd_ < 0 || length < 0 || (length > 0 && !data)) {
    lastError_ = SocketError::Failed;
    return -1;
  }
  const auto* bytes = static_cast<const char*>(data);
  int sent = 0;
  while (sent < length) {
    // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
    // SIGPIPE.
    const ssize_t n = ::send(fd_, bytes + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (n < 0 && WouldBlock(errno)) {
      const std::optional<DWORD> wait = waitMs();
      if (!wait || !WaitReady(POLLOUT, *wait, watchAlive)) {
        // A failed WaitReady has already set lastError_; only the deadline case sets it here.
        if (!wait) lastError_ = SocketError::TimedOut;
        // The peer has the message's first bytes: its end goes out first
        // with the next message.
        if (sent > 0) unsent_.assign(bytes + sent, bytes + length);
        return -1;
      }
      continue;
    }
    lastError_ = SocketError::Failed;
    return -1;
  }
  lastError_ = SocketError::None;
  return length;
}

int StreamSocket::Receive(void* buffer, int length) {
  if (fd_ < 0 || length < 0 || (length > 0 && !buffer)) {
    lastError_ = SocketError::Failed;
    return -1;
  }
  if (length == 0) return 0;
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, static_cast<size_t>(length), 0);
    if (n > 0) {
      lastError_ = SocketError::None;
      return static_cast<int>(n);
    }
    // recv returning 0 means the peer closed: this reports 0 with Closed, while errors report -1.
    if (n == 0) {
      lastError_ = SocketError::Closed;
      return 0;
    }
    if (!WouldBlock(errno)) {
      lastError_ = SocketError::Failed;
      return -1;
    }
    // Readiness is only a hint: the loop reads again and may wait again, and each wait gets the
    // whole receive time-out.
    if (!WaitReady(POLLIN, EffectiveTimeout(receiveTimeoutMs_))) return -1;
  }
}

int StreamSocket::ReceiveAll(void* buffer, int length) {
  auto* bytes = static_cast<char*>(buffer);
  int received = 0;
  while (received < length) {
    const int n = Receive(bytes + received, length - received);
    // Stops at the first close or error and returns what it gathered, so a short count shows the
    // read ended early.
    if (n <= 0) break;
    received += n;
  }
  return received;
}

}  // namespace orvo::net
