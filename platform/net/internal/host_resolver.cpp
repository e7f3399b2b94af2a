/*
 * Resolves a host and port to one socket address in a way the caller can give up on. Numeric
 * addresses are parsed in place. Names go to getaddrinfo on a detached thread, while the caller
 * waits on a condition variable in alive-checking steps until the lookup ends, the deadline passes
 * or the thread is stopped. Lookup is shared through a shared_ptr, so an abandoned thread still
 * writes to live memory and frees it when it ends.
 */
#include "platform/net/internal/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/base/mutex.h"
#include "platform/base/thread.h"

namespace orvo::net {

namespace {

template <class SocketAddress>
void Store(const SocketAddress& address, ResolvedAddress& out) {
  std::memcpy(&out.address, &address, sizeof address);
  out.length = sizeof address;
}

// IPv4 text is tried before IPv6; text that is neither falls through to a name lookup.
bool ParseNumeric(const std::string& host, WORD port, ResolvedAddress& out) {
  sockaddr_in v4{};
  sockaddr_in6 v6{};
  if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    Store(v4, out);
  } else if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    Store(v6, out);
  } else {
    return false;
  }
  return true;
}

// Shared between the waiting caller and the lookup thread, which may outlive
// the caller's interest; `mutex` guards the outcome.
struct Lookup {
  orvo::platform::Mutex mutex;
  std::condition_variable done_cv;
  bool done GUARDED_BY(mutex) = false;
  bool found GUARDED_BY(mutex) = false;
  sockaddr_in address GUARDED_BY(mutex){};
};

}  // namespace

bool ResolveHost(std::string_view host, WORD port, DWORD timeoutMs, ResolvedAddress& out, SocketError& error) {
  const std::string name(host);
  if (name.empty()) {
    error = SocketError::NameNotResolved;
    return false;
  }
  if (ParseNumeric(name, port, out)) return true;

  // The thread holds its own copy of the name and of the shared_ptr, so it does not depend on this
  // frame.
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, name] {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &result);
    orvo::platform::MutexLock lock(lookup->mutex);
    // Only the first result is used; the hints ask for IPv4, so a sockaddr_in is what must fit.
    if (rc == 0 && result && result->ai_addrlen >= sizeof(sockaddr_in)) {
      std::memcpy(&lookup->address, result->ai_addr, sizeof(sockaddr_in));
      lookup->found = true;
    }
    if (result) freeaddrinfo(result);
    lookup->done = true;
    lookup->done_cv.notify_all();
  }).detach();

  // A zero time-out means "none" and becomes a one-year deadline, so one wait loop serves both
  // cases.
  const auto limit = timeoutMs ? std::chrono::milliseconds(timeoutMs) : std::chrono::hours(24 * 365);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  orvo::platform::MutexLock lock(lookup->mutex);
  while (!lookup->done) {
    if (!orvo::platform::WaitAliveStep(lock.native(), lookup->done_cv, deadline)) {
      // A failed step is told apart afterwards: a thread that is still alive means the deadline
      // passed, and otherwise a stop was asked for.
      error = orvo::platform::ThreadAlive() ? SocketError::TimedOut : SocketError::Cancelled;
      return false;
    }
  }
  if (!lookup->found) {
    error = SocketError::NameNotResolved;
    return false;
  }
  sockaddr_in v4 = lookup->address;
  v4.sin_port = htons(port);
  Store(v4, out);
  return true;
}

}  // namespace orvo::net
