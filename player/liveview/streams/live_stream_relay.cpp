// The camera's H.264 stream through the relay server: RELAY_CMD_START_LIVE,
// then one relay message per piece of the stream, whose payload carries the
// bytes; RELAY_CMD_STOP_LIVE at the end.

#include <json/json.h>

#include <cstring>

#include "platform/base/textconv.h"
#include "player/core/parsers/relay_receive.h"
#include "player/core/parsers/relay_reply_values.h"
#include "player/core/request_socket.h"
#include "player/liveview/streams/live_stream_source.h"

namespace {

std::string Narrow(const CString& text) { return orvo::platform::WideToNarrow(text.GetString()); }

// Frames `body` as `command` and sends it; false when it could not.
bool SendRelayJson(orvo::net::StreamSocket& socket, WORD command, const Json::Value& body) {
  const std::string text = Json::StyledWriter().write(body);
  std::vector<BYTE> message(RELAY_SEND_BUFFER_SIZE);
  const int length = BuildRelayMessage(command, orvo::platform::NarrowToWide(text).c_str(), message.data(),
                                       static_cast<int>(message.size()));
  return length > 0 && socket.Send(message.data(), length) == length;
}

class RelayLiveSource : public LiveStreamSource {
 public:
  RelayLiveSource(orvo::net::StreamSocket socket, const LiveThreadStart& start)
      : socket_(std::move(socket)), stopMessage_(start.relayMessages) {
    stop_["CAMID"] = Narrow(start.macAddress);
    stop_["STREAM"] = Narrow(start.profile);
    stop_["APP"] = "orvocms";
  }
  ~RelayLiveSource() override {
    if (stopMessage_) SendRelayJson(socket_, RELAY_CMD_STOP_LIVE, stop_);
    socket_.Close();
  }
  // One message; its payload ("FRAMESIZE" bytes, never more than the
  // caller's room) is the data read. Every failure of the receivers, a
  // message without payload included, ends the stream.
  int Read(uint8_t* buffer, int capacity) override {
    RelayMessage message;
    ClearRelayMessage(message);
    const int received = ReceiveRelayMessage(socket_, message, capacity);
    int read = -1;
    if (received == RELAY_COMPLETE) {
      std::memcpy(buffer, message.Payload, static_cast<size_t>(message.PayloadSize));
      read = message.PayloadSize;
    }
    FreeRelayMessage(message);
    return read;
  }

 private:
  orvo::net::StreamSocket socket_;
  bool stopMessage_;
  Json::Value stop_;
};

}  // namespace

LiveSourceOpening OpenRelayLiveSource(const LiveThreadStart& start) {
  LiveSourceOpening opening;
  orvo::net::StreamSocket socket;
  if (!socket.Connect(Narrow(start.relayAddress), static_cast<WORD>(start.relayPort & 0xFFFF), EXCHANGE_TIMEOUT_MS))
    return opening;  // not reached: the view's restart timer tries again
  socket.SetReceiveTimeout(EXCHANGE_TIMEOUT_MS);
  socket.SetSendTimeout(EXCHANGE_TIMEOUT_MS);
  opening.refused = true;
  Json::Value begin;
  begin["CAMID"] = Narrow(start.macAddress);
  begin["ID"] = Narrow(start.userId);
  begin["PW"] = Narrow(start.password);
  begin["STREAM"] = Narrow(start.profile);
  begin["APP"] = "orvocms";
  if (!SendRelayJson(socket, RELAY_CMD_START_LIVE, begin)) return opening;

  RelayMessage reply;
  ClearRelayMessage(reply);
  int received = ReceiveRelayHeader(socket, reply);
  if (received >= 0) received = ReceiveRelayBody(socket, reply);
  if (received == 0) received = ReceiveRelayPayload(socket, reply, LIVE_READ_BUFFER_SIZE);
  if (received == RELAY_NO_PAYLOAD) received = 0;
  if (received == 0 && !IsRelayResultOk(reply)) opening.code = GetRelayResultCode(reply);
  const bool accepted = received == 0 && IsRelayResultOk(reply);
  FreeRelayMessage(reply);
  if (!accepted) return opening;
  opening.refused = false;
  opening.source = std::make_unique<RelayLiveSource>(std::move(socket), start);
  return opening;
}
