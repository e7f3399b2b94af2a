// A camera (or recorder, or any HTTP server) whose answers a test scripts
// per path, over loopback on an ephemeral port; HTTPS when made with test
// certificates. Requests it did not expect get 404 with an empty body.
//
// Each answer says what the fake sends: status, headers, body, how the body
// is framed, where it is cut into separately sent pieces, and whether the
// fake stalls or closes the connection partway. See docs/peers.md.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "peers/peer_connection.h"
#include "peers/peer_log.h"
#include "peers/tcp_peer_server.h"
#include "peers/test_certificates.h"
#include "peers/wait_bound.h"
#include "platform/base/wintypes.h"

namespace orvo::test {

// A request as the fake received it.
struct HttpExchange {
  std::string method;
  std::string target;   // path and query as sent
  std::string path;     // without the query
  std::string version;  // "HTTP/1.1" or "HTTP/1.0"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (any case), empty when absent.
  std::string Header(const std::string& name) const;
};

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

struct HttpAnswer {
  enum class Framing {
    ContentLength,  // "Content-Length" of the whole body
    Chunked,        // one chunk per piece
    UntilClose,     // no length; the fake closes after the body
  };

  int status = 200;
  std::string reason;  // default: the usual phrase of the status
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Framing framing = Framing::ContentLength;
  // Body offsets at which the fake stops, waits `pieceGap` and sends on.
  std::vector<std::size_t> cutsAt;
  std::chrono::milliseconds pieceGap{40};
  // After this many body bytes the fake sends nothing more and holds the
  // connection until the client closes it or the fake stops (0: right after
  // the headers).
  std::size_t stallAfter = kNever;
  // After this many body bytes the fake closes the connection, whatever the
  // framing promised.
  std::size_t closeAfter = kNever;
  // The fake closes the connection without answering at all.
  bool closeWithoutAnswer = false;
  // The body is sent again and again without end until the client closes
  // (counted as a client close) or the fake stops; use with UntilClose.
  bool repeatBody = false;

  static HttpAnswer Ok(std::string body);
  static HttpAnswer Status(int status, std::string body = {});
  // 401 with a WWW-Authenticate challenge of `scheme` ("Basic" or "Digest").
  static HttpAnswer Challenge(const std::string& scheme);
};

class FakeHttpCamera {
 public:
  FakeHttpCamera();
  // HTTPS with the server certificate of `tls` (kept by the caller).
  explicit FakeHttpCamera(const TestCertificates& tls);
  ~FakeHttpCamera();

  WORD port() const;
  // "http://127.0.0.1:port" (or https).
  std::wstring BaseUrl() const;

  // The answer to requests for `path`. A path without "?" matches any query;
  // one with "?" matches that exact target. A sequence is answered in order,
  // its last answer repeating.
  void Answer(const std::string& path, HttpAnswer answer);
  void AnswerSequence(const std::string& path, std::vector<HttpAnswer> answers);

  // Requests for `path` must carry valid credentials in `scheme` ("Basic" or
  // "Digest", verified like a real server); others get a 401 challenge.
  void RequireAuth(const std::string& path, const std::string& scheme, const std::string& user,
                   const std::string& password);

  // A handler that writes the whole response itself (streams, multipart).
  using Handler = std::function<void(const HttpExchange& request, PeerConnection& connection)>;
  void Serve(const std::string& path, Handler handler);

  // Sends `answer` on `connection` as a scripted answer goes out (for
  // handlers that answer some requests plainly). False when the connection
  // must end.
  bool SendAnswer(const HttpAnswer& answer, PeerConnection& connection);

  std::vector<HttpExchange> Requests() const;
  int RequestCount(const std::string& path) const;
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = kConditionWait);

  // Connections the client closed while the fake held them (stalls).
  int ClientCloses() const;
  bool WaitForClientCloses(int count, std::chrono::milliseconds timeout = kConditionWait);

 private:
  struct Route;
  void HandleConnection(PeerConnection& connection);
  // Answers one request; false when the connection must end.
  bool Respond(const HttpExchange& request, PeerConnection& connection);
  Route* FindRoute(const HttpExchange& request);

  mutable std::mutex mutex_;  // guards routes_
  std::map<std::string, std::shared_ptr<Route>> routes_;
  PeerLog<HttpExchange> log_;
  bool secure_ = false;
  std::unique_ptr<TcpPeerServer> server_;
};

}  // namespace orvo::test
