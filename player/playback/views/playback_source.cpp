#include "player/playback/views/playback_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "player/core/http_request_open.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/parsers/relay_receive.h"
#include "player/core/parsers/relay_reply_values.h"
#include "player/core/request_socket.h"

namespace {

class HttpPlaybackSource : public PlaybackSource {
 public:
  HttpPlaybackSource(std::unique_ptr<CInternetSession> session, std::unique_ptr<CHttpFile> file)
      : session_(std::move(session)), file_(std::move(file)) {}
  ~HttpPlaybackSource() override {
    file_->Close();
    session_->Close();
  }
  int Read(uint8_t* buffer, int capacity) override {
    DWORD available = 0;
    if (!file_->QueryDataAvailable(&available)) return -1;
    if (available == 0) return 0;
    try {
      return static_cast<int>(file_->Read(buffer, std::min<DWORD>(available, static_cast<DWORD>(capacity))));
    } catch (const CInternetException&) {
      return -1;
    }
  }

 private:
  std::unique_ptr<CInternetSession> session_;
  std::unique_ptr<CHttpFile> file_;
};

bool SendRelay(orvo::net::StreamSocket& socket, WORD command, const CString& body) {
  std::vector<BYTE> message(RELAY_SEND_BUFFER_SIZE);
  const int length = BuildRelayMessage(command, body.GetString(), message.data(), static_cast<int>(message.size()));
  return length > 0 && socket.Send(message.data(), length) == length;
}

class RelayPlaybackSource : public PlaybackSource {
 public:
  RelayPlaybackSource(orvo::net::StreamSocket socket, const PlaybackRequest& request)
      : socket_(std::move(socket)), messages_(request.relayMessages), body_(request.url) {}
  ~RelayPlaybackSource() override {
    if (messages_ && !SendRelay(socket_, RELAY_CMD_STOP_IMAGES, body_))
      OutputDebugStringW(L"[Playback] the relay server was not told to stop\n");
    socket_.Close();
  }
  // One message, whose payload is what was read (never more than the
  // caller's room); each is acknowledged. Without relay messages, raw bytes.
  int Read(uint8_t* buffer, int capacity) override {
    if (!messages_) return std::max(socket_.Receive(buffer, std::min(capacity, 4096)), -1);
    RelayMessage message;
    ClearRelayMessage(message);
    const int received = ReceiveRelayMessage(socket_, message, capacity);
    int read = -1;
    if (received == RELAY_COMPLETE) {
      std::memcpy(buffer, message.Payload, static_cast<size_t>(message.PayloadSize));
      read = message.PayloadSize;
    }
    FreeRelayMessage(message);
    if (read > 0 && !SendRelay(socket_, RELAY_CMD_ACK, body_)) return -1;
    return read;
  }

 private:
  orvo::net::StreamSocket socket_;
  bool messages_;
  CString body_;
};

}  // namespace

PlaybackSourceOpening OpenHttpPlayback(const PlaybackRequest& request) {
  auto session = std::make_unique<CInternetSession>();
  SetRequestTimeouts(*session);
  PlaybackSourceOpening opening;
  try {
    DWORD status = 0;
    std::unique_ptr<CHttpFile> file = OpenWithAuthRetry(*session, request.url, request.user, request.password, status);
    if (file && status == HTTP_STATUS_OK) {
      opening.source = std::make_unique<HttpPlaybackSource>(std::move(session), std::move(file));
      return opening;
    }
    opening.status = static_cast<int>(status);
    if (file) file->Close();
  } catch (const CInternetException&) {
    opening.status = PLAYBACK_END_NO_CONNECTION;
  }
  session->Close();
  return opening;
}

PlaybackSourceOpening OpenRelayPlayback(const PlaybackRequest& request) {
  PlaybackSourceOpening opening;
  orvo::net::StreamSocket socket;
  if (!socket.Connect(orvo::platform::WideToNarrow(request.relayAddress.GetString()),
                      static_cast<WORD>(request.relayPort & 0xFFFF), EXCHANGE_TIMEOUT_MS))
    return opening;
  socket.SetReceiveTimeout(EXCHANGE_TIMEOUT_MS);
  socket.SetSendTimeout(EXCHANGE_TIMEOUT_MS);
  if (request.relayMessages) {
    if (!SendRelay(socket, RELAY_CMD_GET_IMAGES, request.url)) return opening;
    RelayMessage reply;
    ClearRelayMessage(reply);
    int received = ReceiveRelayHeader(socket, reply);
    if (received >= 0) received = ReceiveRelayBody(socket, reply);
    if (received == 0) received = ReceiveRelayPayload(socket, reply);
    if (received == RELAY_NO_PAYLOAD) received = 0;
    const bool accepted = received == 0 && IsRelayResultOk(reply);
    if (received == 0 && !accepted) opening.status = GetRelayResultCode(reply);
    FreeRelayMessage(reply);
    if (!accepted) return opening;
  }
  opening.source = std::make_unique<RelayPlaybackSource>(std::move(socket), request);
  return opening;
}
