// The relay byte source that the live view, the playback view and the
// export read through, against the relay fake: what each read gives for
// the server's messages, the acknowledgements and the stop request that go
// back, and a stop of the reading thread while it waits.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "peers/fake_relay_server.h"
#include "platform/base/cstring.h"
#include "platform/base/thread.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/relay_stream_source.h"
#include "tests/platform/net/net_test_support.h"

namespace {

using namespace std::chrono_literals;
using orvo::test::FakeRelayServer;
using orvo::test::RelayFrame;

constexpr int kRoom = 16;  // the reader's buffer
constexpr char kBody[] = "{\"DATETIME\":1700000000}";

// A recorded stream as the playback view and the export ask for it.
RelayStreamRequest RecordedStream(WORD port) {
  RelayStreamRequest request;
  request.address = "127.0.0.1";
  request.port = port;
  request.start = RelayCommandText{RELAY_CMD_GET_IMAGES, CString(kBody)};
  request.acknowledge = true;
  request.stop = RelayCommandText{RELAY_CMD_STOP_IMAGES, CString(kBody)};
  return request;
}

// The frames below end where the reader stops reading: a client that
// closes with bytes unread resets the connection, and the server may lose
// the client's last messages.
RelayFrame BadMagic() {
  RelayFrame frame;
  frame.magic = "OVRO";
  frame.bodyLengthOverride = 0;
  return frame;
}

// "FRAMESIZE" announces `size` bytes, which do not follow.
RelayFrame Announcing(int size) {
  RelayFrame frame;
  frame.body = "{\"RESULT\":\"ok\",\"FRAMESIZE\":" + std::to_string(size) + "}";
  return frame;
}

RelayFrame Cut(RelayFrame frame, std::size_t bytes) {
  frame.sendOnly = bytes;
  return frame;
}

TEST(RelayStreamSource, EachReadIsOnePayloadAndEveryFailureEndsTheStream) {
  struct Case {
    const char* name;
    std::vector<RelayFrame> stream;  // after the accepting reply
    std::vector<int> reads;          // what the reads give, the last ending the stream
    std::vector<WORD> sent;          // the client's messages after its start request
  };
  const RelayFrame cutPayload = RelayFrame::Json("defgh");
  const Case cases[] = {
      {"payloads, then a bad magic",
       {RelayFrame::Json("abc"), RelayFrame::Json("0123456789"), BadMagic()},
       {3, 10, -1},
       {RELAY_CMD_ACK, RELAY_CMD_ACK, RELAY_CMD_STOP_IMAGES}},
      {"a message without payload", {RelayFrame::Json("")}, {-1}, {RELAY_CMD_STOP_IMAGES}},
      {"a payload beyond the reader's room", {Announcing(kRoom + 1)}, {-1}, {RELAY_CMD_STOP_IMAGES}},
      // The server closes: a short read ends the stream, it is not an empty
      // read that the live view would try again.
      {"closed inside a header", {Cut(RelayFrame::Json("abc"), 6)}, {-1}, {}},
      {"closed inside a payload", {Cut(cutPayload, cutPayload.Encode().size() - 2)}, {-1}, {}},
  };
  for (const Case& c : cases) {
    FakeRelayServer relay;
    std::vector<RelayFrame> script{RelayFrame::Json("")};
    script.insert(script.end(), c.stream.begin(), c.stream.end());
    relay.Script(script);
    {
      RelayStreamOpening opening = OpenRelayStream(RecordedStream(relay.port()));
      ASSERT_TRUE(opening.source) << c.name;
      EXPECT_EQ(opening.failure, RelayStreamFailure::None) << c.name;
      std::vector<int> reads;
      uint8_t buffer[kRoom];
      do {
        reads.push_back(opening.source->Read(buffer, kRoom));
      } while (reads.back() > 0 && reads.size() < c.reads.size() + 1);
      EXPECT_EQ(reads, c.reads) << c.name;
    }  // the source goes: the stop request
    // A server that cut its last frame closed and reads no more.
    const bool serverClosed = c.stream.back().sendOnly != static_cast<std::size_t>(-1);
    ASSERT_TRUE(serverClosed ? relay.WaitForMessages(1) : relay.WaitForClientCloses(1)) << c.name;
    const std::vector<orvo::test::RelayMessageSeen> seen = relay.Messages();
    EXPECT_EQ(seen.front().command, RELAY_CMD_GET_IMAGES) << c.name;
    std::vector<WORD> sent;
    for (std::size_t i = 1; i < seen.size(); ++i) {
      sent.push_back(seen[i].command);
      EXPECT_EQ(seen[i].body, kBody) << c.name << ": each message carries the request text";
    }
    EXPECT_EQ(sent, c.sent) << c.name;
  }
}

TEST(RelayStreamSource, AStoppedThreadLeavesAReadThatWaits) {
  FakeRelayServer relay;
  relay.Script({RelayFrame::Json("")});  // accepted, then nothing comes
  std::atomic<bool> reading{false};
  std::atomic<int> read{0};
  orvo::test::StoppableWorker worker([&] {
    RelayStreamOpening opening = OpenRelayStream(RecordedStream(relay.port()));
    if (!opening.source) return;
    uint8_t buffer[kRoom];
    reading = true;
    read = opening.source->Read(buffer, kRoom);
  });
  ASSERT_TRUE(orvo::test::WaitUntil([&] { return reading.load(); }));
  // The receive time-out is 10 s: only the stop ends the read sooner.
  EXPECT_LT(worker.StopAndTime(), 2s);
  EXPECT_EQ(read, -1);
  EXPECT_TRUE(relay.WaitForClientCloses(1));
}

// This process's connected TCP socket whose peer is `port` on loopback (the
// client's end of a connection to a fake), or -1.
int ClientSocketTo(WORD port) {
  int found = -1;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return -1;
  while (const dirent* entry = readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    if (fd <= 2 || fd == dirfd(fds)) continue;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
        ntohs(peer.sin_port) == port) {
      found = fd;
      break;
    }
  }
  closedir(fds);
  return found;
}

// The relay server keeps sending the stream but reads nothing more: the
// acknowledgements fill the client's send buffer until one waits for room,
// and the reading thread is stopped there. The stop request then finds no
// room either; it waits for room (RELAY_STOP_SEND_MS) and, once the server
// reads again, reaches it whole, after every acknowledgement sent before it,
// the one the stop cut short finished first.
TEST(RelayStreamSource, TheStopRequestWaitsForRoomInAFullSendBufferAndStillReachesTheRelay) {
  // Bodies of some kilobytes (every message carries the request text), so
  // the acknowledgements of a hundred payloads fill the send buffer many
  // times over.
  const std::string body = "{\"DATETIME\":1700000000,\"PAD\":\"" + std::string(4000, 'p') + "\"}";
  constexpr int kPayloads = 100;
  FakeRelayServer relay;
  std::atomic<bool> streamOn{false};
  std::atomic<bool> allSent{false};
  std::atomic<bool> readAgain{false};
  relay.Serve([&](const orvo::test::RelayMessageSeen&, orvo::test::PeerConnection& connection) {
    if (!connection.Send(RelayFrame::Json("").Encode())) return;
    orvo::test::WaitUntil([&] { return streamOn || connection.Stopping(); });
    for (int i = 0; i < kPayloads; ++i)
      if (!connection.Send(RelayFrame::Json("x").Encode())) return;
    allSent = true;
    // Reads nothing until the test says so.
    orvo::test::WaitUntil([&] { return readAgain || connection.Stopping(); });
    relay.ReadUntilClientCloses(connection);
  });
  RelayStreamRequest request = RecordedStream(relay.port());
  request.start->body = CString(body.c_str());
  request.stop->body = CString(body.c_str());
  std::atomic<int> alive{1};
  std::atomic<int> reads{0};
  std::atomic<bool> readingEnded{false};
  std::thread worker([&] {
    orvo::platform::BindAliveFlag(&alive);
    RelayStreamOpening opening = OpenRelayStream(request);
    if (opening.source) {
      uint8_t buffer[kRoom];
      while (opening.source->Read(buffer, kRoom) > 0) ++reads;
    }
    readingEnded = true;
  });  // the source goes here: the stop request
  int client = -1;
  const bool connected = orvo::test::WaitUntil([&] { return (client = ClientSocketTo(relay.port())) >= 0; });
  // A small send buffer, so the server has little to read before the stop
  // request (the system's own grows to megabytes).
  const int small = 16384;
  if (connected) ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  streamOn = true;
  // The send buffer is full once the socket has no room for writing: the
  // server reads nothing, so it stays full. The server's payloads are all
  // on their way then, so it reads as soon as it is told.
  const bool full = connected && orvo::test::WaitUntil([&] {
    pollfd p{client, POLLOUT, 0};
    return allSent && ::poll(&p, 1, 0) == 0;
  });
  alive = 0;
  const bool ended = orvo::test::WaitUntil([&] { return readingEnded.load(); });
  readAgain = true;
  worker.join();
  ASSERT_TRUE(full);
  ASSERT_TRUE(ended);
  ASSERT_GT(reads, 0);
  ASSERT_LT(reads, kPayloads);
  ASSERT_TRUE(relay.WaitForClientCloses(1));
  const std::vector<orvo::test::RelayMessageSeen> seen = relay.Messages();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front().command, RELAY_CMD_GET_IMAGES);
  EXPECT_EQ(seen.back().command, RELAY_CMD_STOP_IMAGES);
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i].command, RELAY_CMD_ACK) << i;
  for (const orvo::test::RelayMessageSeen& message : seen) EXPECT_EQ(message.body, body);
  // Every payload read was acknowledged, and so was the one whose
  // acknowledgement the stop cut short.
  const std::size_t acknowledged = seen.size() - 2;
  EXPECT_GE(acknowledged, static_cast<std::size_t>(reads));
  EXPECT_LE(acknowledged, static_cast<std::size_t>(reads) + 1);
}

}  // namespace
