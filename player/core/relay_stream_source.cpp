#include "player/core/relay_stream_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/net/stream_socket.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/parsers/relay_receive.h"
#include "player/core/parsers/relay_reply_values.h"
#include "player/core/request_socket.h"

namespace {

// Frames `body` as `command`; empty when it does not fit.
std::vector<BYTE> FrameRelay(WORD command, const CString& body) {
  std::vector<BYTE> message(RELAY_SEND_BUFFER_SIZE);
  const int length = BuildRelayMessage(command, body.GetString(), message.data(), static_cast<int>(message.size()));
  message.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return message;
}

// Frames `body` as `command` and sends it in one call; false when it could
// not be framed or sent.
bool SendRelay(orvo::net::StreamSocket& socket, WORD command, const CString& body) {
  const std::vector<BYTE> message = FrameRelay(command, body);
  const int length = static_cast<int>(message.size());
  return length > 0 && socket.Send(message.data(), length) == length;
}

// The stop request, sent even while the worker is stopping (an operator's
// stop), within RELAY_STOP_SEND_MS; a failure leaves a line.
void SendRelayStop(orvo::net::StreamSocket& socket, const RelayCommandText& stop) {
  const std::vector<BYTE> message = FrameRelay(stop.command, stop.body);
  const int length = static_cast<int>(message.size());
  if (length == 0 || socket.SendAfterStop(message.data(), length, RELAY_STOP_SEND_MS) != length)
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {},
                             L"Relay stream: the relay server was not told to stop");
}

class RelayStreamSource : public StreamSource {
 public:
  RelayStreamSource(orvo::net::StreamSocket socket, const RelayStreamRequest& request)
      : socket_(std::move(socket)), messages_(request.messages), stop_(request.stop) {
    if (request.acknowledge && request.start) acknowledgement_ = request.start->body;
  }
  ~RelayStreamSource() override {
    if (stop_) SendRelayStop(socket_, *stop_);
    socket_.Close();
  }
  RelayStreamSource(const RelayStreamSource&) = delete;
  RelayStreamSource& operator=(const RelayStreamSource&) = delete;

  // One message, whose payload ("FRAMESIZE" bytes, never more than the
  // caller's room) is the data read. Every failure of the receivers, a
  // message without payload included, ends the stream.
  int Read(uint8_t* buffer, int capacity) override {
    if (!messages_) return std::max(socket_.Receive(buffer, std::min(capacity, RELAY_RAW_PIECE)), -1);
    RelayMessage message;
    ClearRelayMessage(message);
    int read = -1;
    if (ReceiveRelayMessage(socket_, message, capacity) == RELAY_COMPLETE) {
      std::memcpy(buffer, message.Payload, static_cast<size_t>(message.PayloadSize));
      read = message.PayloadSize;
    }
    FreeRelayMessage(message);
    if (read > 0 && acknowledgement_ && !SendRelay(socket_, RELAY_CMD_ACK, *acknowledgement_)) return -1;
    return read;
  }

 private:
  orvo::net::StreamSocket socket_;
  bool messages_;
  std::optional<RelayCommandText> stop_;
  std::optional<CString> acknowledgement_;
};

// Reads the start request's one reply (a reply without payload is
// accepted): None, or Refused with the result code of a reply that was read.
RelayStreamOpening ReadStartReply(orvo::net::StreamSocket& socket) {
  RelayStreamOpening opening;
  RelayMessage reply;
  ClearRelayMessage(reply);
  int received = ReceiveRelayMessage(socket, reply);
  if (received == RELAY_NO_PAYLOAD) received = RELAY_COMPLETE;
  if (received != RELAY_COMPLETE) {
    opening.failure = RelayStreamFailure::Refused;
  } else if (!IsRelayResultOk(reply)) {
    opening.failure = RelayStreamFailure::Refused;
    opening.resultCode = GetRelayResultCode(reply);
  }
  FreeRelayMessage(reply);
  return opening;
}

}  // namespace

RelayStreamOpening OpenRelayStream(const RelayStreamRequest& request) {
  RelayStreamOpening opening;
  orvo::net::StreamSocket socket;
  if (!socket.Connect(request.address, request.port, EXCHANGE_TIMEOUT_MS)) {
    opening.failure = RelayStreamFailure::NotReached;
    return opening;
  }
  socket.SetReceiveTimeout(EXCHANGE_TIMEOUT_MS);
  socket.SetSendTimeout(EXCHANGE_TIMEOUT_MS);
  if (request.start) {
    if (!SendRelay(socket, request.start->command, request.start->body)) {
      opening.failure = RelayStreamFailure::NotSent;
      return opening;
    }
    opening = ReadStartReply(socket);
    if (opening.failure != RelayStreamFailure::None) {
      if (request.stopWhenRefused && request.stop) SendRelayStop(socket, *request.stop);
      return opening;
    }
  }
  opening.source = std::make_unique<RelayStreamSource>(std::move(socket), request);
  return opening;
}
