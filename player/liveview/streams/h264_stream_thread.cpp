/*
 * A thread procedure opens the view's stream source (relay or HTTP) and hands it to StreamRun.
 * StreamRun reads chunks, lets MediaRecordReader cut them into records, and sends parameter sets
 * to LiveDecodePipeline::SetUp and pictures to DecodeAndRender. A failure inside the reader's
 * callback is carried out in status_. The lease is bound before the opening and released only
 * after the pipeline and the source are gone.
 */
#include "player/liveview/streams/h264_stream_thread.h"

#include <exception>
#include <memory>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/ui/window/messages.h"
#include "player/core/player_messages.h"
#include "player/liveview/streams/live_decode_pipeline.h"
#include "player/liveview/streams/live_stream_source.h"
#include "player/video/parsers/media_record_reader.h"

namespace {

// Keeps references into the start record, so it must not outlive it; H264StreamThread destroys it
// first.
class StreamRun {
 public:
  explicit StreamRun(const LiveThreadStart& start)
      : start_(start), context_(*start.context), pipeline_(start.context, {start.cameraName, start.faceName}) {}

  // False once the slot is stopped or the view's window is gone. It is checked before each read
  // and again during set-up and render retries.
  bool Alive() const { return start_.lease.Alive() && IsWindow(context_.window); }

  // Reads until the stream ends; the last status.
  int Run(StreamSource& source) {
    // Filled again on every read; records cut across reads are joined by the reader.
    std::vector<uint8_t> buffer(LIVE_READ_BUFFER_SIZE);
    int emptyReads = 0;
    while (Alive()) {
      const int read = source.Read(buffer.data(), LIVE_READ_BUFFER_SIZE);
      if (read < 0) return UMC::kStatusFailed;
      if (read == 0) {
        // Five zero-byte reads in a row end the stream as failed; any data resets the count.
        if (!Alive() || ++emptyReads >= LIVE_EMPTY_READS_LIMIT) return UMC::kStatusFailed;
        continue;
      }
      emptyReads = 0;
      const bool goesOn =
          reader_.Feed(buffer.data(), static_cast<size_t>(read),
                       [this](int kind, const uint8_t* payload, size_t size) { Handle(kind, payload, size); });
      // A failure set inside Handle ends the loop after the whole buffer is fed.
      if (status_ != UMC::kStatusOk) return status_;
      // The reader stopped. A control record is a normal end, any other stop is logged, and both
      // return Ok.
      if (!goesOn) {
        if (reader_.ended() != MediaRecordReader::End::ControlRecord)
          orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {},
                                   L"H.264 stream: a record the player does not take ends the stream");
        return UMC::kStatusOk;
      }
    }
    return UMC::kStatusFailed;
  }

 private:
  // After a failure the remaining records of the same read are skipped. Kinds other than parameter
  // sets and pictures are ignored. A stop during set-up turns an Ok set-up into a failure, so the
  // loop ends.
  void Handle(int kind, const uint8_t* payload, size_t size) {
    if (status_ != UMC::kStatusOk) return;  // the loop ends after this read
    try {
      if (kind == RECORD_KIND_PARAMETER_SETS) {
        status_ = pipeline_.SetUp(payload, size, true);
        if (status_ == UMC::kStatusOk && !Alive()) status_ = UMC::kStatusFailed;
      } else if (IsPictureKind(kind)) {
        Picture(payload, size);
      }
    } catch (const std::exception& e) {
      // A record that could not be handled: the next read follows. It may
      // happen to every picture, so the line is limited.
      static orvo::platform::DiagRateLimit unhandled(3, 10000);
      unhandled.Line(orvo::platform::DiagLevel::kWarning, {},
                     L"H.264 stream: a record could not be handled (" + orvo::platform::NarrowToWide(e.what()) +
                         L"); the next read follows");
    }
  }

  // kStatusNeedMoreData shows nothing and counts nothing. The byte and frame counters grow only
  // while the frame-rate option is on. The device-status request goes out only after the first
  // shown picture.
  void Picture(const uint8_t* payload, size_t size) {
    const UMC::Status status = pipeline_.DecodeAndRender(payload, size, [this] { return Alive(); });
    if (status == UMC::kStatusNeedMoreData) return;
    if (status != UMC::kStatusOk) {
      status_ = status;
      return;
    }
    ++context_.picturesShown;
    if (context_.Option(OPTION_FRAME_RATE)) {
      context_.counters->bytes += static_cast<long long>(size);
      ++context_.counters->frames;
    }
    if (!firstShown_) {
      firstShown_ = true;
      PostMessageW(context_.window, WM_REQUEST_DEVICE_STATUS, 0, 0);
    }
    PostMessageW(context_.window, WM_FRAME_RENDERED, 0, 0);
  }

  const LiveThreadStart& start_;
  LiveStreamContext& context_;
  LiveDecodePipeline pipeline_;
  MediaRecordReader reader_;
  UMC::Status status_ = UMC::kStatusOk;
  bool firstShown_ = false;
};

}  // namespace

// The thread owns the start record from here. A null record or context ends with -1 before the
// lease is bound.
UINT H264StreamThread(LPVOID param) {
  std::unique_ptr<LiveThreadStart> start(static_cast<LiveThreadStart*>(param));
  if (!start || !start->context) return static_cast<UINT>(-1);
  start->lease.Bind();
  LiveStreamContext& context = *start->context;
  LiveSourceOpening opening = start->relayMode ? OpenRelayLiveSource(*start) : OpenHttpLiveSource(*start);
  if (!opening.source) {
    // A stop that cut the opening short is the operator's, not a refusal:
    // reporting it would end the stream a Play right after has started.
    if (opening.refused && start->lease.Alive()) PostMessageW(context.window, WM_STREAM_ENDED, 2, opening.code);
    start->lease.Release();
    return static_cast<UINT>(-1);
  }
  // Set only once a source is open, so it is 1 just while reads run.
  context.streamState = 1;
  int status = UMC::kStatusFailed;
  {
    StreamRun run(*start);
    try {
      status = run.Run(*opening.source);
    } catch (const std::exception&) {
      status = UMC::kStatusFailed;
    }
  }                        // the decoder closes, a picture still locked is given back
  opening.source.reset();  // relay: the stop message goes out
  start->lease.Release();
  // The view is told only if its window still exists; streamState returns to 0 afterwards.
  if (IsWindow(context.window)) PostMessageW(context.window, WM_STREAM_ENDED, 1, 0);
  context.streamState = 0;
  return static_cast<UINT>(status);
}
