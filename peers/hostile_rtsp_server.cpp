/*
 * Each connection the TcpPeerServer hands over runs through Serve. Serve reads request heads up to
 * their blank line and logs each method in requests_. It answers OPTIONS with 200 and every other
 * method with 405, and passes the first DESCRIBE to AnswerDescribe, after which Serve returns.
 * AnswerDescribe sends a 200 head, then repeats one piece chosen by how_ until a send fails or
 * kMaxBodyBytes is reached. It then logs the byte count as an ended answer.
 */
#include "peers/hostile_rtsp_server.h"

#include <strings.h>

#include <chrono>
#include <thread>

namespace orvo::test {
namespace {

// A request head whose blank line does not arrive before about this many bytes are buffered makes
// ReceiveUntil fail, which ends Serve.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// Caps what AnswerDescribe sends, so a client that reads without end still gets an ended answer.
constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 30;
// Pause after each SlowHeaderLines piece.
constexpr auto kSlowLineGap = std::chrono::milliseconds(100);

// The value of the request's header `name`, empty without one.
std::string HeaderValue(const std::string& request, const char* name) {
  // The leading CR LF makes only names at a line start match, so the request line never matches.
  // For example, "X-CSeq:" does not match "CSeq". The comparison ignores case.
  const std::string key = std::string("\r\n") + name + ":";
  // Visits every CR LF in turn; the search starts at at + 2 so the same CR LF is not found again.
  for (std::size_t at = request.find("\r\n"); at != std::string::npos; at = request.find("\r\n", at + 2)) {
    if (strncasecmp(request.c_str() + at, key.c_str(), key.size()) != 0) continue;
    std::size_t begin = at + key.size();
    while (begin < request.size() && request[begin] == ' ') ++begin;
    // Leading spaces are dropped and trailing ones kept; the head from ReceiveUntil always ends in
    // CR LF, so the value stops at its own line end.
    return request.substr(begin, request.find("\r\n", begin) - begin);
  }
  return {};
}

}  // namespace

HostileRtspServer::HostileRtspServer(Describe how)
    : how_(how), server_([this](PeerConnection& connection) { Serve(connection); }) {}

std::string HostileRtspServer::Url(const std::string& path) const {
  return "rtsp://admin:pw@127.0.0.1:" + std::to_string(server_.port()) + path;
}

void HostileRtspServer::Serve(PeerConnection& connection) {
  std::string request;
  while (connection.ReceiveUntil(request, "\r\n\r\n", kMaxRequestBytes)) {
    // The method is the text before the first space; a request line without a space yields the
    // whole head.
    const std::string method = request.substr(0, request.find(' '));
    const std::string cseq = HeaderValue(request, "CSeq");
    // Logged before answering, so Methods lists a DESCRIBE even when its answer fails at once.
    requests_.Add(method);
    request.clear();
    if (method == "DESCRIBE") {
      AnswerDescribe(connection, cseq);
      // No request after a DESCRIBE is read on this connection.
      return;
    }
    const std::string answer = method == "OPTIONS"
                                   ? "RTSP/1.0 200 OK\r\nCSeq: " + cseq +
                                         "\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n\r\n"
                                   : "RTSP/1.0 405 Method Not Allowed\r\nCSeq: " + cseq + "\r\n\r\n";
    if (!connection.Send(answer)) return;
  }
}

void HostileRtspServer::AnswerDescribe(PeerConnection& connection, const std::string& cseq) {
  // Only HugeBody closes the head with a blank line; in the other modes the head stays open, so
  // every piece arrives as one more header line.
  std::string head = "RTSP/1.0 200 OK\r\nCSeq: " + cseq + "\r\nContent-Type: application/sdp\r\n";
  if (how_ == Describe::HugeBody) head += "Content-Length: 2000000000\r\n\r\n";
  std::size_t sent = 0;
  if (connection.Send(head)) {
    sent = head.size();
    // Piece sizes: 1 MiB of 'v' for HugeBody, 1012 bytes for EndlessHeaderLines (10 + 1000 + 2),
    // and 13 bytes otherwise.
    const std::string piece = how_ == Describe::HugeBody ? std::string(1 << 20, 'v')
                              : how_ == Describe::EndlessHeaderLines
                                  ? std::string("X-Filler: ") + std::string(1000, 'h') + "\r\n"
                                  : std::string("X-Filler: h\r\n");
    // The limit is checked before each send and counts the head. With HugeBody, after 1023 pieces
    // sent is the head plus 1023 MiB, still under 1 GiB, so one more piece goes out and the loop
    // stops.
    while (sent < kMaxBodyBytes && connection.Send(piece)) {
      sent += piece.size();
      if (how_ == Describe::SlowHeaderLines) std::this_thread::sleep_for(kSlowLineGap);  // a trickle, not a wait
    }
  }
  // Logged whether the client stopped reading or the limit was hit; 0 when the head itself failed.
  requests_.AddClientClose(sent);
}

}  // namespace orvo::test
