#include "player/playback/export_thread.h"

#include <malloc.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/ui/window/messages.h"
#include "player/core/http_stream_source.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/player_messages.h"
#include "player/core/relay_stream_source.h"
#include "player/playback/export_disk.h"
#include "player/playback/export_stream.h"

namespace {

class ExportSink : public ExportFrameSink {
 public:
  ExportSink(HWND window, ExportShared& shared, const std::string& folder, uint64_t minFreeBytes)
      : window_(window), shared_(shared), folder_(folder), minFreeBytes_(minFreeBytes) {}
  void OpenWriter(double frameRate) override {
    auto* rate = new double(frameRate);
    if (!orvo::ui::SendMessageDelivered(window_, WM_EXPORT_OPEN_WRITER, reinterpret_cast<WPARAM>(rate), 0)) delete rate;
    // The dialog keeps no writer whose file it could not create.
    if (!shared_.writer.load() && IsWindow(window_)) Fail(EXPORT_FILE_NOT_CREATED, L"no clip file; the stream ends");
  }
  void WriteFrame(const CVideoFrame& frame) override {
    FileWriter* writer = shared_.writer.load();
    if (!writer || failure_ != EXPORT_ENDED) return;
    if (ExportDiskNearlyFull(folder_, minFreeBytes_)) {
      Fail(EXPORT_DISK_NEARLY_FULL, L"the clip's disk is nearly full; the stream ends");
      return;
    }
    MediaBuffer buffer;
    buffer.Type = MEDIA_VIDEO;
    buffer.Data = new BYTE[frame.Size];
    std::memcpy(buffer.Data, frame.Data, frame.Size);
    buffer.Size = frame.Size;
    if (writer->Write(buffer) < 0) {
      Fail(EXPORT_WRITE_FAILED, L"a frame could not be written; the stream ends");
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
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Export", line);
  }

  HWND window_;
  ExportShared& shared_;
  const std::string folder_;
  const uint64_t minFreeBytes_;
  ExportOutcome failure_ = EXPORT_ENDED;
};

std::unique_ptr<StreamSource> OpenHttp(const ExportThreadStart& start, ExportOutcome& outcome) {
  HttpStreamOpening http = OpenHttpStream(start.request, start.user, start.password);
  if (http.source) return std::move(http.source);
  if (http.reached) {
    outcome = EXPORT_REFUSED;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Export",
                             L"the recorder answered " + std::to_wstring(http.status));
  } else {
    outcome = EXPORT_CONNECT_FAILED;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Export", L"the recorder is not reached");
  }
  return nullptr;
}

std::unique_ptr<StreamSource> OpenRelay(const ExportThreadStart& start, ExportOutcome& outcome) {
  if (start.relayPort < 1 || start.relayPort > 65535) {
    outcome = EXPORT_CONNECT_FAILED;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Export", L"the relay server is not reached");
    return nullptr;
  }
  RelayStreamRequest request;
  request.address = orvo::platform::WideToNarrow(start.relayAddress.GetString());
  request.port = static_cast<WORD>(start.relayPort);
  request.messages = start.relayCommands;
  if (start.relayCommands) {
    request.start = RelayCommandText{RELAY_CMD_GET_IMAGES, start.request};
    request.acknowledge = true;
    request.stop = RelayCommandText{RELAY_CMD_STOP_IMAGES, start.request};
    // A fail reply refuses the stream as a non-zero result does, and the
    // stream is stopped all the same.
    request.stopWhenRefused = true;
  }
  RelayStreamOpening opening = OpenRelayStream(request);
  switch (opening.failure) {
    case RelayStreamFailure::None:
      break;
    case RelayStreamFailure::NotReached:
      outcome = EXPORT_CONNECT_FAILED;
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Export", L"the relay server is not reached");
      break;
    case RelayStreamFailure::NotSent:
      outcome = EXPORT_CONNECT_FAILED;
      break;
    case RelayStreamFailure::Refused:
      outcome = EXPORT_REFUSED;
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Export", L"the relay server refused the stream");
      break;
  }
  return std::move(opening.source);
}

ExportOutcome RunExport(const ExportThreadStart& start) {
  if (start.recorderKind != 2) return EXPORT_NOT_VIDEO;
  ExportOutcome outcome = EXPORT_ENDED;
  std::unique_ptr<StreamSource> source = start.relay ? OpenRelay(start, outcome) : OpenHttp(start, outcome);
  if (!source) return start.shared->running.load() == 0 ? EXPORT_STOPPED : outcome;
  ExportSink sink(start.window, *start.shared, start.folder, start.minFreeBytes);
  ExportStreamParser parser(start.start, start.lengthSeconds,
                            start.relay ? EXPORT_WARM_UP_RELAY : EXPORT_WARM_UP_DIRECT, start.frameRate, sink);
  std::vector<BYTE> buffer(EXPORT_READ_BUFFER_SIZE);
  while (sink.Running()) {
    const int read = source->Read(buffer.data(), static_cast<int>(buffer.size()));
    if (read <= 0 || !parser.Feed(buffer.data(), read)) break;
    Sleep(0);
  }
  source.reset();  // the stop request and the connection's end come first
  if (start.shared->running.load() == 0) outcome = EXPORT_STOPPED;
  // A stop ends the reading, not the clip: the frames kept so far are still
  // written, so the sends that open the writer and count the frames must
  // not be withdrawn as a stopped thread's are. The dialog serves them
  // while it waits for this thread, and its window's end cancels them.
  orvo::platform::BindAliveFlag(nullptr);
  parser.Finish();
  // A clip that failed says so whatever ended the stream.
  if (sink.failure() != EXPORT_ENDED) return sink.failure();
  return parser.overran() ? EXPORT_TOO_MANY_FRAMES : outcome;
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
