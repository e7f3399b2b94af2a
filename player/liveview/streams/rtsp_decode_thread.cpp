#include "player/liveview/streams/rtsp_decode_thread.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/ui/window/messages.h"
#include "player/core/player_messages.h"
#include "player/liveview/parsers/parameter_set_gate.h"
#include "player/liveview/streams/h264_stream_thread.h"
#include "player/liveview/streams/live_decode_pipeline.h"

static_assert(ParameterSetGate::kCapacity == RTSP_UNIT_BUFFER_SIZE, "the parameter sets may fill a whole unit");

UINT RtspDecodeThread(LPVOID param) {
  std::unique_ptr<LiveThreadStart> start(static_cast<LiveThreadStart*>(param));
  if (!start || !start->context || !IsWindow(start->context->window)) {
    if (start) start->lease.Release();
    return 0;
  }
  start->lease.Bind();
  LiveStreamContext& context = *start->context;
  const auto alive = [&] { return start->lease.Alive() && IsWindow(context.window); };
  UMC::Status status = UMC::kStatusOk;
  {
    LiveDecodePipeline pipeline(start->context, {start->cameraName, start->faceName});
    ParameterSetGate gate;
    std::vector<uint8_t> buffer(RTSP_UNIT_BUFFER_SIZE);
    while (alive()) {
      CVideoFrame frame{};
      if (!context.TakeFrame(frame)) {
        Sleep(RTSP_QUEUE_POLL_MS);
        continue;
      }
      const bool fits = frame.Size > 0 && frame.Size <= RTSP_UNIT_BUFFER_SIZE;
      if (fits) std::memcpy(buffer.data(), frame.Data, static_cast<size_t>(frame.Size));
      std::free(frame.Data);
      if (!fits) {
        // Once per picture while a camera sends too large units: limited.
        static orvo::platform::DiagRateLimit tooLarge(3, 10000);
        tooLarge.Line(orvo::platform::DiagLevel::kWarning, {}, L"RTSP view: a unit larger than the unit buffer is skipped");
        continue;
      }
      size_t size = 0;
      const uint8_t* unit = gate.Take(buffer.data(), static_cast<size_t>(frame.Size), &size);
      if (!unit) continue;
      status = pipeline.DecodeAndRender(unit, size, alive);
      if (status == UMC::kStatusNeedMoreData) continue;
      if (status != UMC::kStatusOk) break;
      ++context.picturesShown;
      if (context.Option(OPTION_CAMERA_NAME)) {
        context.counters->bytes += static_cast<long long>(size);
        ++context.counters->frames;
      }
      PostMessageW(context.window, WM_FRAME_RENDERED, 0, 0);
    }
  }  // the decoder closes, a picture still locked is given back
  const bool failed = status != UMC::kStatusOk && status != UMC::kStatusNeedMoreData && start->lease.Alive();
  start->lease.Release();
  if (failed) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {}, L"RTSP view: decoding failed; the view reconnects");
    PostMessageW(context.window, WM_LIVE_RTSP_STATUS, 0, context.rtspReleases.load());
  }
  return static_cast<UINT>(status);
}
