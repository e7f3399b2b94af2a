// An RTSP server that answers OPTIONS as a real one does and every DESCRIBE
// the way a broken or hostile server does, for the RTSP client's bounds.
// What it saw: the requests' methods in order, and for each DESCRIBE answer
// that ended (the client closed, or the fake's own limit) the bytes it got
// to send.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "peers/peer_connection.h"
#include "peers/peer_log.h"
#include "peers/tcp_peer_server.h"
#include "peers/wait_bound.h"

namespace orvo::test {

class HostileRtspServer {
 public:
  enum class Describe {
    // "Content-Length: 2000000000", then body as fast as the client takes
    // it, 1 GiB at most.
    HugeBody,
    // Header lines without end, as fast as the client takes them.
    EndlessHeaderLines,
    // A header line every 100 ms without end: never quiet long enough for
    // a read time-out.
    SlowHeaderLines,
  };

  explicit HostileRtspServer(Describe how);

  // "rtsp://admin:pw@127.0.0.1:<port><path>".
  std::string Url(const std::string& path) const;

  std::vector<std::string> Methods() const { return requests_.Items(); }
  bool WaitForMethods(std::size_t count) { return requests_.WaitForItems(count, kConditionWait); }
  // Bytes each ended DESCRIBE answer got to send.
  std::vector<std::size_t> AnswerBytes() const { return requests_.ClosedConnectionBytes(); }
  bool WaitForEndedAnswers(int count) { return requests_.WaitForClientCloses(count, kConditionWait); }

 private:
  void Serve(PeerConnection& connection);
  void AnswerDescribe(PeerConnection& connection, const std::string& cseq);

  Describe how_;
  PeerLog<std::string> requests_;
  TcpPeerServer server_;  // last: its threads stop before the rest goes
};

}  // namespace orvo::test
