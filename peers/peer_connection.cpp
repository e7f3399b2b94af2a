/*
 * A PeerConnection owns one accepted socket and, given a TLS context, an SSL object bound to it;
 * every send and receive goes through the one or the other. ReceiveUntil can read past its
 * terminator and keeps the surplus in pending_. Receive and ReceiveExact take from pending_ first,
 * so line reads and exact reads can be mixed on one stream. Close shuts the socket down once, and
 * the destructor closes the descriptor.
 */
#include "peers/peer_connection.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace orvo::test {

// Freeing the SSL object here ties its lifetime to tls_.
struct PeerConnection::Tls {
  SSL* ssl = nullptr;
  ~Tls() {
    if (ssl) SSL_free(ssl);
  }
};

PeerConnection::PeerConnection(int descriptor, void* tlsContext, const std::atomic<bool>& stopping)
    : fd_(descriptor), stopping_(stopping) {
  if (tlsContext) {
    tls_ = std::make_unique<Tls>();
    // The SSL object comes from the server's context and is bound to the accepted descriptor.
    tls_->ssl = SSL_new(static_cast<SSL_CTX*>(tlsContext));
    SSL_set_fd(tls_->ssl, fd_);
  }
}

PeerConnection::~PeerConnection() {
  Close();
  // Close runs first, so the TLS shutdown and socket shutdown happen before the descriptor is
  // released.
  if (fd_ >= 0) ::close(fd_);
}

// A plain connection always succeeds.
bool PeerConnection::Handshake() { return !tls_ || SSL_accept(tls_->ssl) == 1; }

void PeerConnection::Close() {
  if (closed_) return;
  // Set before shutting down, so later calls do nothing and later sends and receives fail.
  closed_ = true;
  if (tls_ && tls_->ssl) SSL_shutdown(tls_->ssl);
  ::shutdown(fd_, SHUT_RDWR);
}

bool PeerConnection::Send(std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size() && !closed_) {
    const int n = tls_ ? SSL_write(tls_->ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                       : static_cast<int>(::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL));
    // Partial writes loop; an error or a zero-byte write gives false.
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  // False when Close stopped the loop early.
  return sent == bytes.size();
}

int PeerConnection::ReceiveRaw(void* buffer, std::size_t size) {
  if (closed_) return -1;
  const int n = tls_ ? SSL_read(tls_->ssl, buffer, static_cast<int>(size))
                     : static_cast<int>(::recv(fd_, buffer, size, 0));
  // Bytes are counted before a TLS error is mapped.
  if (n > 0) bytesReceived_ += static_cast<std::size_t>(n);
  // A TLS close alert becomes 0, like an orderly TCP close; other TLS failures become -1.
  if (tls_ && n <= 0) return SSL_get_error(tls_->ssl, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
  return n;
}

int PeerConnection::Receive(void* buffer, std::size_t size) {
  if (!pending_.empty()) {
    // Served from pending_ alone, so this may return fewer bytes than asked even when more wait on
    // the socket.
    const std::size_t n = std::min(size, pending_.size());
    std::memcpy(buffer, pending_.data(), n);
    pending_.erase(0, n);
    return static_cast<int>(n);
  }
  return ReceiveRaw(buffer, size);
}

bool PeerConnection::ReceiveExact(void* buffer, std::size_t size) {
  auto* out = static_cast<char*>(buffer);
  std::size_t got = 0;
  while (got < size) {
    const int n = Receive(out + got, size - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool PeerConnection::ReceiveUntil(std::string& out, std::string_view terminator, std::size_t limit) {
  out.clear();
  char chunk[4096];
  for (;;) {
    const std::size_t at = pending_.find(terminator);
    if (at != std::string::npos) {
      // The terminator is included in out; bytes after it stay in pending_ for the next read.
      out = pending_.substr(0, at + terminator.size());
      pending_.erase(0, at + terminator.size());
      return true;
    }
    // The limit is checked only before each read, so pending_ can grow up to 4096 bytes past it
    // before this fails.
    if (pending_.size() > limit) return false;
    const int n = ReceiveRaw(chunk, sizeof chunk);
    if (n <= 0) return false;
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

bool PeerConnection::WaitForClientClose() {
  char chunk[4096];
  // Buffered bytes are discarded because only the close matters here.
  pending_.clear();
  while (ReceiveRaw(chunk, sizeof chunk) > 0) {
  }
  // The result says only whether the fake is stopping, not why the reads ended.
  return !stopping_.load();
}

}  // namespace orvo::test
