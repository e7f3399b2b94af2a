// The relay receivers over a connection that delivers one byte at a time.
#include <gtest/gtest.h>

#include <string>

#include "peers/byte_trickle.h"
#include "peers/fake_relay_server.h"  // RelayFrame
#include "platform/net/stream_socket.h"
#include "player/core/parsers/relay_receive.h"
#include "player/core/parsers/relay_reply_values.h"

namespace {

using orvo::test::ByteTrickle;
using orvo::test::RelayFrame;

// Receives from `bytes` trickled one at a time, the far end closing after
// the last.
class TrickledMessage {
 public:
  // trickle_ is declared before socket_, so it exists when the initialiser takes its reader
  // descriptor; reordering the members would break that. The receive time-out bounds each wait on
  // a stalled byte.
  explicit TrickledMessage(const std::string& bytes) : trickle_(bytes), socket_(trickle_.TakeReaderDescriptor()) {
    socket_.SetReceiveTimeout(10000);
    ClearRelayMessage(message);
  }
  // Releases whatever the receive calls allocated into the message.
  ~TrickledMessage() { FreeRelayMessage(message); }

  orvo::net::StreamSocket& socket() { return socket_; }
  RelayMessage message;

 private:
  ByteTrickle trickle_;
  orvo::net::StreamSocket socket_;
};

TEST(RelayReceive, ReadsAWholeMessageByteByByte) {
  // The explicit length 11 keeps the zero byte and 0xff inside the payload.
  const RelayFrame frame = RelayFrame::Json(std::string("\x00\x01\xff payload", 11), "\"CAMID\":\"0011\"");
  TrickledMessage m(frame.Encode());
  // The header read returns the body length: the whole frame minus the 12-byte header and the
  // 11-byte payload.
  EXPECT_EQ(ReceiveRelayHeader(m.socket(), m.message), static_cast<int>(frame.Encode().size() - 12 - 11));
  EXPECT_EQ(ReceiveRelayBody(m.socket(), m.message), RELAY_COMPLETE);
  EXPECT_EQ(std::string(m.message.Body), frame.body);
  EXPECT_EQ(ReceiveRelayPayload(m.socket(), m.message), RELAY_COMPLETE);
  ASSERT_EQ(m.message.PayloadSize, 11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.message.Payload), 11), frame.payload);
  // A zero is stored after the payload, outside PayloadSize.
  EXPECT_EQ(m.message.Payload[11], 0);
  EXPECT_EQ(GetRelayCameraId(m.message), CString(L"0011"));
}

TEST(RelayReceive, ReadsExactlyOneMessageOfSeveral) {
  RelayFrame first = RelayFrame::KeyValue("abcd");
  RelayFrame second = RelayFrame::Json("efgh");
  TrickledMessage m(first.Encode() + second.Encode());
  // Only the first frame is consumed; the second stays unread on the connection. KeyValue frames
  // carry version 0x0101.
  EXPECT_EQ(ReceiveRelayMessage(m.socket(), m.message), RELAY_COMPLETE);
  EXPECT_EQ(GetRelayVersion(m.message), 0x0101);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.message.Payload)), "abcd");
  // Released before the same message is received into again.
  FreeRelayMessage(m.message);
  EXPECT_EQ(ReceiveRelayMessage(m.socket(), m.message), RELAY_COMPLETE);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.message.Payload)), "efgh");
}

TEST(RelayReceive, BadMagicReadsNothingMore) {
  RelayFrame frame = RelayFrame::Json("x");
  frame.magic = "OVRO";
  TrickledMessage m(frame.Encode());
  // Only the 12 header bytes are taken when the magic is wrong.
  EXPECT_EQ(ReceiveRelayHeader(m.socket(), m.message), RELAY_BAD_MAGIC);
  // The body is still waiting on the connection.
  const std::string rest = frame.Encode().substr(12);
  std::string left(rest.size(), '\0');
  EXPECT_EQ(m.socket().ReceiveAll(left.data(), static_cast<int>(left.size())), static_cast<int>(rest.size()));
  EXPECT_EQ(left, rest);
}

struct FailureCase {
  const char* name;
  RelayFrame frame;
  int result;  // of ReceiveRelayMessage
};

// Makes the fake send only the first `bytes` encoded bytes and then close.
RelayFrame Cut(RelayFrame frame, std::size_t bytes) {
  frame.sendOnly = bytes;
  return frame;
}

RelayFrame WithBody(std::string body, std::string payload = "") {
  RelayFrame frame;
  frame.body = std::move(body);
  frame.payload = std::move(payload);
  return frame;
}

// The header announces a body length of 0 while the frame itself is otherwise normal.
RelayFrame ZeroBodyLength() {
  RelayFrame frame = RelayFrame::Json("abc");
  frame.bodyLengthOverride = 0;
  return frame;
}

TEST(RelayReceive, ReportsEachFailureWithItsCode) {
  // Short reads come from cuts in the header, the body or the payload; FRAMESIZE alone decides the
  // rest. A FRAMESIZE too big for int is refused as too large rather than read as a small or
  // negative size.
  const FailureCase cases[] = {
      {"closed after 6 header bytes", Cut(RelayFrame::Json("abc"), 6), RELAY_SHORT_READ},
      {"closed in the body", Cut(RelayFrame::Json("abc"), 20), RELAY_SHORT_READ},
      {"closed in the payload", Cut(RelayFrame::Json("abcdef"), RelayFrame::Json("abcdef").Encode().size() - 2),
       RELAY_SHORT_READ},
      {"negative FRAMESIZE", WithBody("{\"FRAMESIZE\":-5}"), RELAY_NEGATIVE_FRAMESIZE},
      {"zero body length", ZeroBodyLength(), RELAY_EMPTY_BODY},
      {"no FRAMESIZE", WithBody("{\"RESULT\":\"ok\"}"), RELAY_NO_PAYLOAD},
      {"FRAMESIZE 0", WithBody("{\"FRAMESIZE\":0}"), RELAY_NO_PAYLOAD},
      // Refused before anything is allocated or read: no payload bytes follow.
      {"payload beyond the limit", WithBody("{\"FRAMESIZE\":" + std::to_string(MAX_RELAY_PAYLOAD + 1) + "}"),
       RELAY_PAYLOAD_TOO_LARGE},
      {"payload beyond int", WithBody("{\"FRAMESIZE\":\"99999999999\"}"), RELAY_PAYLOAD_TOO_LARGE},
  };
  for (const FailureCase& c : cases) {
    TrickledMessage m(c.frame.Encode());
    EXPECT_EQ(ReceiveRelayMessage(m.socket(), m.message), c.result) << c.name;
    // No failure leaves a payload size behind, including the refusals that come before any payload
    // read.
    EXPECT_EQ(m.message.PayloadSize, 0) << c.name;
  }
}

}  // namespace
