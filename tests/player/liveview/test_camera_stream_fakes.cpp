// The camera's live streams as the fakes serve them, read back with the
// player's own HTTP, relay and SEI readers: what the stream threads of the
// views will meet.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "peers/fake_relay_server.h"
#include "peers/h264_record_stream.h"
#include "platform/net/internet_session.h"
#include "platform/net/stream_socket.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/parsers/relay_receive.h"
#include "player/core/parsers/relay_reply_values.h"
#include "player/video/parsers/sei_metadata.h"

namespace {

using namespace orvo::test;

// Three encoded pictures of one solid colour; each test streams these units.
std::vector<AccessUnit> ThreePictures() {
  EncoderOptions options;
  options.frames = 3;
  return EncodeH264(options, SolidColour(81, 90, 240));
}

// One record as SplitRecords reads it: the three 32-bit words of its header and the payload that
// follows the header.
struct Record {
  uint32_t marker, length, type;
  std::string payload;
};

// Reads four bytes as little-endian by starting at the highest and shifting each lower byte in, so
// bytes 01 02 03 04 give 0x04030201; the caller keeps at + 4 within the string.
uint32_t LE32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

std::vector<Record> SplitRecords(const std::string& bytes) {
  std::vector<Record> records;
  // Stops once fewer bytes than a header remain, so a partial trailing header is dropped; a length
  // past the end gives a shorter payload, since substr clips it, and moves at past the end.
  for (size_t at = 0; at + kMediaRecordHeaderBytes <= bytes.size();) {
    Record r{LE32(bytes, at), LE32(bytes, at + 4), LE32(bytes, at + 8), {}};
    r.payload = bytes.substr(at + kMediaRecordHeaderBytes, r.length);
    at += kMediaRecordHeaderBytes + r.length;
    records.push_back(r);
  }
  return records;
}

// Keeps the payload of the last events block in the picture's SEI metadata, or an empty string if
// there is none.
std::string EventTextOf(const std::string& payload) {
  std::string text;
  WalkSeiMetadata(reinterpret_cast<const uint8_t*>(payload.data()), static_cast<int>(payload.size()),
                  [&](const SeiMetadataBlock& block) {
                    if (block.tag == kSeiTagEvents) text = block.payload;
                  });
  return text;
}

TEST(CameraStreamFakes, HttpRecordStreamCarriesParameterSetsThenPicturesWithTheirEvents) {
  const auto units = ThreePictures();
  FakeHttpCamera camera;
  // The body is served in 7-byte pieces so headers and records straddle reads; the loop below
  // reads until Read returns 0.
  camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(units, "IO1:1 M0:1"), {.chunk = 7}));

  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/user/nph-Hstream.cgi?").c_str()));
  std::string body;
  char buffer[4096];
  for (UINT n; (n = file->Read(buffer, sizeof buffer)) > 0;) body.append(buffer, n);

  const auto records = SplitRecords(body);
  // One parameter-set record before the three pictures.
  ASSERT_EQ(records.size(), units.size() + 1);
  EXPECT_EQ(records[0].type, kRecordKindParameterSets);
  // NAL types 7 and 8 are the H.264 sequence and picture parameter sets.
  EXPECT_EQ(NalTypes(AccessUnit(records[0].payload.begin(), records[0].payload.end())), (std::vector<int>{7, 8}));
  // Record i carries picture i - 1, since record 0 holds the parameter sets; the unit's bytes are
  // searched for inside the payload, which also carries the events block.
  for (size_t i = 1; i < records.size(); ++i) {
    EXPECT_EQ(records[i].marker, kMediaRecordMarker);
    EXPECT_EQ(records[i].type, kRecordKindPicture);
    EXPECT_EQ(EventTextOf(records[i].payload), "IO1:1 M0:1");
    EXPECT_NE(records[i].payload.find(std::string(units[i - 1].begin(), units[i - 1].end())), std::string::npos);
  }
}

TEST(CameraStreamFakes, RelayServesLiveRecordsAfterStartAndRecordsTheStop) {
  const std::string records = LiveRecords(ThreePictures());
  FakeRelayServer relay;
  relay.ServeLive(records, {.chunk = 100});

  orvo::net::StreamSocket socket;
  ASSERT_TRUE(socket.Connect("127.0.0.1", relay.port(), 5000));
  socket.SetReceiveTimeout(5000);
  BYTE message[RELAY_SEND_BUFFER_SIZE];
  int length =
      BuildRelayMessage(RELAY_CMD_START_LIVE, L"{\"CAMID\":\"00:11:22:33:44:55\",\"APP\":\"orvocms\"}", message);
  ASSERT_EQ(socket.Send(message, length), length);

  RelayMessage reply{};
  // The start reply carries a result but no payload.
  EXPECT_EQ(ReceiveRelayMessage(socket, reply), RELAY_NO_PAYLOAD);
  EXPECT_TRUE(IsRelayResultOk(reply));
  FreeRelayMessage(reply);
  std::string received;
  // The relay splits the records over several messages; each must arrive complete until the total
  // length is reached.
  while (received.size() < records.size()) {
    RelayMessage part{};
    ASSERT_EQ(ReceiveRelayMessage(socket, part), RELAY_COMPLETE);
    received.append(reinterpret_cast<const char*>(part.Payload), part.PayloadSize);
    FreeRelayMessage(part);
  }
  EXPECT_EQ(received, records);

  length = BuildRelayMessage(RELAY_CMD_STOP_LIVE, L"{\"CAMID\":\"00:11:22:33:44:55\"}", message);
  ASSERT_EQ(socket.Send(message, length), length);
  // Closing first lets the relay see the client leave, after which its list holds both commands.
  socket.Close();
  ASSERT_TRUE(relay.WaitForClientCloses(1));
  const auto seen = relay.Messages();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].command, RELAY_CMD_START_LIVE);
  EXPECT_EQ(seen[1].command, RELAY_CMD_STOP_LIVE);
}

TEST(CameraStreamFakes, RelayRefusesAnotherFirstCommand) {
  FakeRelayServer relay;
  // With a refusal code set, the relay answers the start with a failed result carrying 403 instead
  // of streaming.
  relay.ServeLive(LiveRecords(ThreePictures()), {.refusalCode = 403});
  orvo::net::StreamSocket socket;
  ASSERT_TRUE(socket.Connect("127.0.0.1", relay.port(), 5000));
  BYTE message[RELAY_SEND_BUFFER_SIZE];
  const int length = BuildRelayMessage(RELAY_CMD_START_LIVE, L"{}", message);
  ASSERT_EQ(socket.Send(message, length), length);
  RelayMessage reply{};
  ReceiveRelayMessage(socket, reply);
  EXPECT_FALSE(IsRelayResultOk(reply));
  EXPECT_EQ(GetRelayResultCode(reply), 403);
  FreeRelayMessage(reply);
}

}  // namespace
