/*
 * Runs a scripted HTTP(S) server for tests on a TcpPeerServer whose connection callback is
 * HandleConnection. Each connection reads a request head up to the blank line, parses it, reads a
 * Content-Length body, logs the request and then answers through Respond. Respond looks up the
 * Route under mutex_, checks credentials, and either hands the connection to a handler or sends a
 * canned answer through SendAnswer. SendAnswer frames, cuts, stalls or truncates the body. Routes
 * are shared by all connections and may be rescripted while requests arrive, hence the lock.
 */
#include "peers/fake_http_camera.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "peers/http_auth_check.h"

namespace orvo::test {

namespace {

// Longest request head; a head that does not end within it makes ReceiveUntil fail, which ends the
// connection.
constexpr std::size_t kHeaderLimit = 64 * 1024;
// Largest request body read; a larger Content-Length ends the connection before any read.
constexpr std::size_t kBodyLimit = 1024 * 1024;

// Codes not listed get the phrase "Status" unless the answer sets its own reason.
std::string ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// A string of only blanks, tabs, CR or LF trims to empty.
std::string Trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Parses the request line and headers of `head` (ending in a blank line).
bool ParseRequestHead(const std::string& head, HttpExchange& request) {
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  // "GET /a?x=1 HTTP/1.1" gives method "GET", target "/a?x=1", path "/a" and version "HTTP/1.1".
  const std::size_t firstSpace = requestLine.find(' ');
  const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
  if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  request.path = request.target.substr(0, request.target.find('?'));
  request.version = requestLine.substr(secondSpace + 1);
  std::size_t at = lineEnd + 2;
  while (at < head.size()) {
    lineEnd = head.find("\r\n", at);
    // The blank line that ends the head, or a missing CRLF, stops the header loop.
    if (lineEnd == std::string::npos || lineEnd == at) break;
    const std::string line = head.substr(at, lineEnd - at);
    const std::size_t colon = line.find(':');
    // Lines without a colon are dropped; repeated names are all kept in order, and Header returns
    // the first.
    if (colon != std::string::npos)
      request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    at = lineEnd + 2;
  }
  return true;
}

// The body pieces of an answer: split at its cuts, up to `end` bytes.
std::vector<std::string> BodyPieces(const HttpAnswer& answer, std::size_t end) {
  // Works on a sorted copy; cuts at 0, repeated cuts, and cuts at or past `end` are skipped. Body
  // of 10 bytes, cuts {6,3,3}, end 10 gives [0,3), [3,6), [6,10); with end 5 it gives [0,3),
  // [3,5). An empty range gives no pieces.
  std::vector<std::size_t> cuts = answer.cutsAt;
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (const std::size_t cut : cuts) {
    if (cut <= start || cut >= end) continue;
    pieces.push_back(answer.body.substr(start, cut - start));
    start = cut;
  }
  if (start < end) pieces.push_back(answer.body.substr(start, end - start));
  return pieces;
}

std::string ChunkOf(const std::string& piece) {
  char size[32];
  // A 26-byte piece becomes "1a\r\n", the piece, then "\r\n".
  std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
  return size + piece + "\r\n";
}

}  // namespace

std::string HttpExchange::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    // Compares names without regard to case, so "content-length" finds "Content-Length".
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

HttpAnswer HttpAnswer::Ok(std::string body) {
  HttpAnswer answer;
  answer.body = std::move(body);
  return answer;
}

HttpAnswer HttpAnswer::Status(int status, std::string body) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

HttpAnswer HttpAnswer::Challenge(const std::string& scheme) {
  HttpAnswer answer = Status(401, "401 Unauthorized");
  answer.headers.emplace_back("WWW-Authenticate", AuthChallenge(scheme));
  return answer;
}

// The script of one path or target. next counts the answers served so far; the auth check runs
// before the handler, and the handler wins over answers.
struct FakeHttpCamera::Route {
  std::vector<HttpAnswer> answers;
  std::size_t next = 0;
  std::string authScheme;  // empty: no credentials required
  std::string user;
  std::string password;
  Handler handler;
};

// server_ is declared last, so routes_, log_ and secure_ are already built when the server whose
// callback uses them is made.
FakeHttpCamera::FakeHttpCamera()
    : server_(std::make_unique<TcpPeerServer>([this](PeerConnection& c) { HandleConnection(c); })) {}

FakeHttpCamera::FakeHttpCamera(const TestCertificates& tls)
    : secure_(true),
      server_(std::make_unique<TcpPeerServer>([this](PeerConnection& c) { HandleConnection(c); }, &tls)) {}

// Stops the server in the body, before any member is destroyed, because connection callbacks use
// routes_ and log_.
FakeHttpCamera::~FakeHttpCamera() { server_->Stop(); }

WORD FakeHttpCamera::port() const { return server_->port(); }

std::wstring FakeHttpCamera::BaseUrl() const {
  return (secure_ ? L"https://127.0.0.1:" : L"http://127.0.0.1:") + std::to_wstring(port());
}

void FakeHttpCamera::Answer(const std::string& path, HttpAnswer answer) { AnswerSequence(path, {std::move(answer)}); }

void FakeHttpCamera::AnswerSequence(const std::string& path, std::vector<HttpAnswer> answers) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Creates the route on first use and replaces only its answers, rewinding them to the first;
  // credentials and handler set on the same path stay.
  auto& route = routes_[path];
  if (!route) route = std::make_shared<Route>();
  route->answers = std::move(answers);
  route->next = 0;
}

void FakeHttpCamera::RequireAuth(const std::string& path, const std::string& scheme, const std::string& user,
                                 const std::string& password) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& route = routes_[path];
  if (!route) route = std::make_shared<Route>();
  route->authScheme = scheme;
  route->user = user;
  route->password = password;
}

void FakeHttpCamera::Serve(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& route = routes_[path];
  if (!route) route = std::make_shared<Route>();
  route->handler = std::move(handler);
}

std::vector<HttpExchange> FakeHttpCamera::Requests() const { return log_.Items(); }

int FakeHttpCamera::RequestCount(const std::string& path) const {
  const std::vector<HttpExchange> requests = log_.Items();
  // A request counts when either its path or its whole target equals `path`, so "/a" counts
  // "/a?x=1" while "/a?x=1" counts only that exact target.
  return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                        [&](const HttpExchange& r) { return r.path == path || r.target == path; }));
}

bool FakeHttpCamera::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
  return log_.WaitForItems(count, timeout);
}

int FakeHttpCamera::ClientCloses() const { return log_.ClientCloses(); }

bool FakeHttpCamera::WaitForClientCloses(int count, std::chrono::milliseconds timeout) {
  return log_.WaitForClientCloses(count, timeout);
}

// The exact target is tried first, so a route for "/a?x=1" wins over one for "/a". Callers hold
// mutex_.
FakeHttpCamera::Route* FakeHttpCamera::FindRoute(const HttpExchange& request) {
  auto exact = routes_.find(request.target);
  if (exact != routes_.end()) return exact->second.get();
  auto byPath = routes_.find(request.path);
  return byPath != routes_.end() ? byPath->second.get() : nullptr;
}

void FakeHttpCamera::HandleConnection(PeerConnection& connection) {
  // One request per pass on a kept-alive connection, until reading, parsing, the body length or
  // the answer ends it.
  for (;;) {
    std::string head;
    if (!connection.ReceiveUntil(head, "\r\n\r\n", kHeaderLimit)) return;
    HttpExchange request;
    if (!ParseRequestHead(head, request)) return;
    // A length beyond any request a client of ours sends (or a negative one,
    // which strtoul wraps) ends the connection, not the fake's process.
    const std::size_t length = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
    // No Content-Length header gives strtoul an empty text, so the length is 0 and no body is
    // read.
    if (length > kBodyLimit) return;
    request.body.resize(length);
    if (length > 0 && !connection.ReceiveExact(request.body.data(), length)) return;
    // Logged before answering, so WaitForRequests sees a request even when its answer stalls or
    // never comes.
    log_.Add(request);
    if (!Respond(request, connection)) return;
  }
}

bool FakeHttpCamera::Respond(const HttpExchange& request, PeerConnection& connection) {
  // The answer for no route, or for a route with no handler and no answers: 404 with an empty
  // body.
  HttpAnswer answer = HttpAnswer::Status(404);
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Route* route = FindRoute(request);
    if (route && !route->authScheme.empty() &&
        !CheckAuthorization(request.Header("Authorization"), route->authScheme, request.method, route->user,
                            route->password)) {
      answer = HttpAnswer::Challenge(route->authScheme);
    } else if (route && route->handler) {
      // The handler is copied under the lock and run after it is released, so a long-running
      // stream does not block route lookups on other connections.
      handler = route->handler;
    } else if (route && !route->answers.empty()) {
      // The index is clamped, so with three answers requests get answers 0, 1, 2, 2, 2...; next
      // keeps counting.
      answer = route->answers[std::min(route->next, route->answers.size() - 1)];
      ++route->next;
    }
  }
  if (handler) {
    handler(request, connection);
    // The handler wrote the whole response, so the connection always ends after it.
    return false;
  }
  return SendAnswer(answer, connection);
}

bool FakeHttpCamera::SendAnswer(const HttpAnswer& answer, PeerConnection& connection) {
  if (answer.closeWithoutAnswer) return false;
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                     (answer.reason.empty() ? ReasonPhrase(answer.status) : answer.reason) + "\r\n";
  for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
  switch (answer.framing) {
    case HttpAnswer::Framing::ContentLength:
      head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
      break;
    case HttpAnswer::Framing::Chunked:
      head += "Transfer-Encoding: chunked\r\n";
      break;
    case HttpAnswer::Framing::UntilClose:
      head += "Connection: close\r\n";
      break;
  }
  head += "\r\n";
  if (!connection.Send(head)) return false;
  // Sends the body until a send fails or the server stops; a failed send while not stopping is
  // logged as a client close with the bytes received.
  if (answer.repeatBody) {
    while (!connection.Stopping() && connection.Send(answer.body)) {
    }
    if (!connection.Stopping()) log_.AddClientClose(connection.BytesReceived());
    return false;
  }

  // The body stops at the smallest of its size, stallAfter and closeAfter: 100 bytes with
  // stallAfter 40 sends 40 bytes and then holds the connection.
  const std::size_t end = std::min({answer.body.size(), answer.stallAfter, answer.closeAfter});
  bool first = true;
  for (const std::string& piece : BodyPieces(answer, end)) {
    // The gap goes only between pieces, never before the first.
    if (!first) std::this_thread::sleep_for(answer.pieceGap);
    first = false;
    const bool chunked = answer.framing == HttpAnswer::Framing::Chunked;
    if (!connection.Send(chunked ? ChunkOf(piece) : piece)) return false;
  }
  // Stall: the connection is held until the client closes, which is logged, and then it ends.
  if (answer.stallAfter != kNever) {
    if (connection.WaitForClientClose()) log_.AddClientClose(connection.BytesReceived());
    return false;
  }
  // Close partway: ends without the final chunk, whatever the framing promised.
  if (answer.closeAfter != kNever) return false;
  if (answer.framing == HttpAnswer::Framing::Chunked && !connection.Send("0\r\n\r\n")) return false;
  // Content-Length and chunked answers keep the connection for the next request; an UntilClose
  // body is ended by closing.
  return answer.framing != HttpAnswer::Framing::UntilClose;
}

}  // namespace orvo::test
