/*
 * Serves the fakes on 127.0.0.1. An accept thread polls the listening socket so it can notice
 * stopping_. Each accepted descriptor is listed in openDescriptors_ and given a thread that does
 * the handshake, runs the handler and closes the connection. That thread then unlists the
 * descriptor and reports its id, so a later accept can join it. Stop joins the accept thread,
 * shuts down the descriptors still open to wake their handlers, and joins every connection thread.
 */
#include "peers/tcp_peer_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace orvo::test {

namespace {

// The fakes write to clients that may have gone; that must not kill the
// test program.
void IgnoreBrokenPipes() {
  // A function-local static runs its initializer once per process, even when servers are made from
  // several threads.
  static const bool once = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)once;
}

SSL_CTX* NewServerContext(const TestCertificates& tls) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  BIO* certBio = BIO_new_mem_buf(tls.ServerCertificatePem().data(), static_cast<int>(tls.ServerCertificatePem().size()));
  BIO* keyBio = BIO_new_mem_buf(tls.ServerKeyPem().data(), static_cast<int>(tls.ServerKeyPem().size()));
  X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  // The context keeps its own references, so the parsed certificate, the key and both BIOs are
  // freed on either outcome.
  const bool ok = ctx && cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
  X509_free(cert);
  EVP_PKEY_free(key);
  BIO_free(certBio);
  BIO_free(keyBio);
  if (!ok) {
    SSL_CTX_free(ctx);
    throw std::runtime_error("fake peer: TLS context");
  }
  return ctx;
}

}  // namespace

TcpPeerServer::TcpPeerServer(Handler handler, const TestCertificates* tls) : handler_(std::move(handler)) {
  IgnoreBrokenPipes();
  if (tls) tlsContext_ = NewServerContext(*tls);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("fake peer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TcpPeerServer::~TcpPeerServer() {
  Stop();
  // The context is freed only after Stop has joined every thread that uses it.
  if (tlsContext_) SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

void TcpPeerServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms timeout bounds how long Stop waits for this loop to see stopping_.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // This is called before taking mutex_, since it locks mutex_ itself.
    JoinEndedThreads();
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      ::close(fd);
      break;
    }
    openDescriptors_.push_back(fd);
    connectionThreads_.emplace_back([this, fd] {
      {
        PeerConnection connection(fd, tlsContext_, stopping_);
        // The handler runs only after a successful handshake; the connection is closed either way.
        if (connection.Handshake()) handler_(connection);
        connection.Close();
        // Unlisted before the descriptor is released, so Stop never shuts
        // down a number the system gave to someone else.
        std::lock_guard<std::mutex> unlist(mutex_);
        openDescriptors_.remove(fd);
        endedThreads_.push_back(std::this_thread::get_id());
      }
    });
  }
}

void TcpPeerServer::JoinEndedThreads() {
  std::list<std::thread> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::thread::id id : endedThreads_) {
      for (auto it = connectionThreads_.begin(); it != connectionThreads_.end(); ++it) {
        if (it->get_id() != id) continue;
        ended.splice(ended.end(), connectionThreads_, it);
        break;
      }
    }
    endedThreads_.clear();
  }
  for (std::thread& t : ended) t.join();  // each has only its return left
}

std::size_t TcpPeerServer::ThreadsKeptForTesting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return connectionThreads_.size();
}

void TcpPeerServer::Stop() {
  // exchange makes a second call, such as the destructor's after an explicit Stop, return at once.
  if (stopping_.exchange(true)) return;
  // The accept thread is joined first, so no connection thread is added after the list is taken.
  if (acceptThread_.joinable()) acceptThread_.join();
  ::close(listenFd_);
  std::list<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // shutdown, not close, wakes each handler while its own thread still owns and closes the
    // descriptor.
    for (const int fd : openDescriptors_) ::shutdown(fd, SHUT_RDWR);
    threads.swap(connectionThreads_);
  }
  // The threads are joined after mutex_ is released, because each ending thread takes mutex_ to
  // unlist itself.
  for (std::thread& t : threads) t.join();
}

}  // namespace orvo::test
