#include "player/playback/export_thread.h"

#include <malloc.h>

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/net/stream_socket.h"
#include "platform/ui/window/messages.h"
#include "player/core/http_request_open.h"
#include "player/core/http_stream_reader.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/parsers/relay_receive.h"
#include "player/core/parsers/relay_reply_values.h"
#include "player/core/player_messages.h"
#include "player/playback/export_stream.h"

namespace {

constexpr DWORD kRelayTimeoutMs = 10000;
constexpr int kRawRelayPiece = 4096;

class ExportSink : public ExportFrameSink {
 public:
  ExportSink(HWND window, ExportShared& shared) : window_(window), shared_(shared) {}
  void OpenWriter(double frameRate) override {
    auto* rate = new double(frameRate);
    if (!orvo::ui::SendMessageDelivered(window_, WM_EXPORT_OPEN_WRITER, reinterpret_cast<WPARAM>(rate), 0)) delete rate;
    // The dialog keeps no writer whose file it could not create.
    if (!shared_.writer.load() && IsWindow(window_))
      Fail(EXPORT_FILE_NOT_CREATED, L"Export: no clip file; the stream ends");
  }
  void WriteFrame(const CVideoFrame& frame) override {
    FileWriter* writer = shared_.writer.load();
    if (!writer || failure_ != EXPORT_ENDED) return;
    MediaBuffer buffer;
    buffer.Type = MEDIA_VIDEO;
    buffer.Data = new BYTE[frame.Size];
    std::memcpy(buffer.Data, frame.Data, frame.Size);
    buffer.Size = frame.Size;
    if (writer->Write(buffer) < 0) {
      Fail(EXPORT_WRITE_FAILED, L"Export: a frame could not be written; the stream ends");
      return;
    }
    if (IsWindow(window_)) SendMessageW(window_, WM_EXPORT_PROGRESS, static_cast<WPARAM>(frame.Extra), 0);
  }
  bool Running() override { return failure_ == EXPORT_ENDED && shared_.running.load() != 0 && IsWindow(window_); }
  // EXPORT_ENDED, or why the clip file failed.
  ExportOutcome failure() const { return failure_; }

 private:
  void Fail(ExportOutcome failure, const wchar_t* line) {
    failure_ = failure;
    OutputDebugStringW(line);
  }

  HWND window_;
  ExportShared& shared_;
  ExportOutcome failure_ = EXPORT_ENDED;
};

// Where the pieces of the stream come from.
class ExportSource {
 public:
  virtual ~ExportSource() = default;
  // Bytes read into `buffer`; 0 or less ends the stream.
  virtual int Read(BYTE* buffer, int capacity) = 0;
};

class HttpExportSource : public ExportSource {
 public:
  HttpExportSource(std::unique_ptr<CInternetSession> session, std::unique_ptr<CHttpFile> file)
      : reader_(std::move(session), std::move(file)) {}
  int Read(BYTE* buffer, int capacity) override { return reader_.Read(buffer, capacity); }

 private:
  HttpStreamReader reader_;
};

bool SendRelay(orvo::net::StreamSocket& socket, WORD command, const CString& body) {
  std::vector<BYTE> message(RELAY_SEND_BUFFER_SIZE);
  const int length = BuildRelayMessage(command, body.GetString(), message.data(), static_cast<int>(message.size()));
  return length > 0 && socket.Send(message.data(), length) == length;
}

class RelayExportSource : public ExportSource {
 public:
  RelayExportSource(orvo::net::StreamSocket socket, bool commands, const CString& body)
      : socket_(std::move(socket)), commands_(commands), body_(body) {}
  ~RelayExportSource() override {
    if (commands_) SendRelay(socket_, RELAY_CMD_STOP_IMAGES, body_);
    socket_.Close();
  }
  int Read(BYTE* buffer, int capacity) override {
    if (!commands_) return socket_.Receive(buffer, std::min(capacity, kRawRelayPiece));
    RelayMessage message;
    ClearRelayMessage(message);
    int read = -1;
    if (ReceiveRelayMessage(socket_, message, capacity) == RELAY_COMPLETE) {
      std::memcpy(buffer, message.Payload, static_cast<size_t>(message.PayloadSize));
      read = message.PayloadSize;
    }
    FreeRelayMessage(message);
    if (read > 0 && !SendRelay(socket_, RELAY_CMD_ACK, body_)) read = -1;
    return read;
  }

 private:
  orvo::net::StreamSocket socket_;
  bool commands_;
  CString body_;
};

std::unique_ptr<ExportSource> OpenHttp(const ExportThreadStart& start, ExportOutcome& outcome) {
  auto session = std::make_unique<CInternetSession>();
  SetRequestTimeouts(*session);
  try {
    DWORD status = 0;
    std::unique_ptr<CHttpFile> file = OpenWithAuthRetry(*session, start.request, start.user, start.password, status);
    if (file && status == HTTP_STATUS_OK)
      return std::make_unique<HttpExportSource>(std::move(session), std::move(file));
    if (file) file->Close();
    outcome = EXPORT_REFUSED;
    OutputDebugStringW(CString(L"Export: the recorder answered ") + CString(std::to_wstring(status).c_str()));
  } catch (const CInternetException&) {
    outcome = EXPORT_CONNECT_FAILED;
    OutputDebugStringW(L"Export: the recorder is not reached");
  }
  session->Close();
  return nullptr;
}

std::unique_ptr<ExportSource> OpenRelay(const ExportThreadStart& start, ExportOutcome& outcome) {
  orvo::net::StreamSocket socket;
  if (start.relayPort < 1 || start.relayPort > 65535 ||
      !socket.Connect(orvo::platform::WideToNarrow(start.relayAddress.GetString()), static_cast<WORD>(start.relayPort),
                      kRelayTimeoutMs)) {
    outcome = EXPORT_CONNECT_FAILED;
    OutputDebugStringW(L"Export: the relay server is not reached");
    return nullptr;
  }
  socket.SetReceiveTimeout(kRelayTimeoutMs);
  socket.SetSendTimeout(kRelayTimeoutMs);
  if (start.relayCommands) {
    if (!SendRelay(socket, RELAY_CMD_GET_IMAGES, start.request)) {
      outcome = EXPORT_CONNECT_FAILED;
      return nullptr;
    }
    RelayMessage reply;
    ClearRelayMessage(reply);
    const int received = ReceiveRelayMessage(socket, reply);
    // A fail reply refuses the stream as a non-zero result does.
    const bool accepted = (received == RELAY_COMPLETE || received == RELAY_NO_PAYLOAD) && IsRelayResultOk(reply);
    FreeRelayMessage(reply);
    if (!accepted) {
      outcome = EXPORT_REFUSED;
      OutputDebugStringW(L"Export: the relay server refused the stream");
      SendRelay(socket, RELAY_CMD_STOP_IMAGES, start.request);
      return nullptr;
    }
  }
  return std::make_unique<RelayExportSource>(std::move(socket), start.relayCommands, start.request);
}

ExportOutcome RunExport(const ExportThreadStart& start) {
  if (start.recorderKind != 2) return EXPORT_NOT_VIDEO;
  ExportOutcome outcome = EXPORT_ENDED;
  std::unique_ptr<ExportSource> source = start.relay ? OpenRelay(start, outcome) : OpenHttp(start, outcome);
  if (!source) return start.shared->running.load() == 0 ? EXPORT_STOPPED : outcome;
  ExportSink sink(start.window, *start.shared);
  ExportStreamParser parser(start.start, start.lengthSeconds,
                            start.relay ? EXPORT_WARM_UP_RELAY : EXPORT_WARM_UP_DIRECT, sink);
  std::vector<BYTE> buffer(EXPORT_READ_BUFFER_SIZE);
  while (sink.Running()) {
    const int read = source->Read(buffer.data(), static_cast<int>(buffer.size()));
    if (read <= 0 || !parser.Feed(buffer.data(), read)) break;
    Sleep(0);
  }
  source.reset();  // the stop request and the connection's end come first
  if (start.shared->running.load() == 0) outcome = EXPORT_STOPPED;
  parser.Finish();
  // A clip that failed says so whatever ended the stream.
  return sink.failure() != EXPORT_ENDED ? sink.failure() : outcome;
}

}  // namespace

UINT ExportThread(LPVOID param) {
  std::unique_ptr<ExportThreadStart> start(static_cast<ExportThreadStart*>(param));
  if (!start) return 0;
  orvo::platform::BindAliveFlag(&start->shared->running);
  const ExportOutcome outcome = RunExport(*start);
  orvo::platform::BindAliveFlag(nullptr);
  // The warm-up's frames and the block buffer are large: give their pages
  // back to the system rather than keep them for the next export.
  malloc_trim(0);
  if (IsWindow(start->window)) PostMessageW(start->window, WM_EXPORT_DONE, static_cast<WPARAM>(outcome), 0);
  return 0;
}
