// One accepted connection of a fake peer, plain TCP or TLS. Reads block
// until data arrives, the client closes or the fake stops (the server
// shuts the socket down, which ends every wait).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orvo::test {

class PeerConnection {
 public:
  // Takes an accepted descriptor; `tlsContext` (an SSL_CTX*) makes it TLS.
  // `stopping` is the fake's stop flag.
  PeerConnection(int descriptor, void* tlsContext, const std::atomic<bool>& stopping);
  ~PeerConnection();
  PeerConnection(const PeerConnection&) = delete;
  PeerConnection& operator=(const PeerConnection&) = delete;

  // False when the TLS handshake failed (the client refused the
  // certificate, for instance).
  bool Handshake();

  // Sends all bytes; false when the connection is gone.
  bool Send(std::string_view bytes);

  // Receives up to `size` bytes: the count, 0 when the client closed, -1
  // on failure or when the fake stopped.
  int Receive(void* buffer, std::size_t size);
  // Exactly `size` bytes; false when the connection ended first.
  bool ReceiveExact(void* buffer, std::size_t size);
  // Bytes up to and including `terminator`, at most `limit` bytes.
  bool ReceiveUntil(std::string& out, std::string_view terminator, std::size_t limit);

  // Reads and drops whatever comes until the client closes or resets the
  // connection (true) or the fake stops (false).
  bool WaitForClientClose();

  bool Stopping() const { return stopping_.load(); }

  // Ends the connection now (an early close): the client sees it closed.
  // The descriptor itself is released with the object.
  void Close();
  bool IsOpen() const { return !closed_; }

  // Bytes received over the connection so far.
  std::size_t BytesReceived() const { return bytesReceived_; }

 private:
  int ReceiveRaw(void* buffer, std::size_t size);

  int fd_;
  bool closed_ = false;
  const std::atomic<bool>& stopping_;
  struct Tls;
  std::unique_ptr<Tls> tls_;
  std::string pending_;  // received ahead by ReceiveUntil
  std::size_t bytesReceived_ = 0;
};

}  // namespace orvo::test
