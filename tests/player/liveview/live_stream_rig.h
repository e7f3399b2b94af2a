// A window with the shared state of an H.264 live view, for the tests of
// its stream threads: start a thread on a slot, wait for its messages,
// read the pixels it showed.
#pragma once

#include <memory>

#include "peers/h264_test_encoder.h"
#include "platform/ui/window/surface.h"
#include "player/core/player_messages.h"
#include "player/liveview/streams/h264_stream_thread.h"
#include "rigs/test_window.h"

namespace orvo::test {

struct LiveStreamRig {
  TestWindow window;
  std::shared_ptr<LiveStreamContext> context = std::make_shared<LiveStreamContext>();
  ThreadSlotTable threadSlots;
  int slot = -1;

  LiveStreamRig() {
    context->window = window.GetSafeHwnd();
    context->counters = std::make_shared<ViewCounters>();
    context->options = 0x03;  // camera name, frame rate
  }
  ~LiveStreamRig() { threadSlots.StopAll(); }

  void Start(AFX_THREADPROC proc, LiveThreadStart settings) {
    slot = threadSlots.Register();
    auto* start = new LiveThreadStart(std::move(settings));
    start->context = context;
    start->lease = threadSlots.Lease(slot);
    threadSlots.Attach(slot, AfxBeginThread(proc, start));
  }
  // The first WM_STREAM_ENDED, or {0, -1} when none came in time.
  std::pair<WPARAM, LPARAM> WaitForEnd() {
    if (!window.WaitFor(WM_STREAM_ENDED)) return {0, -1};
    for (const ReceivedMessage& m : window.received())
      if (m.message == WM_STREAM_ENDED) return {m.wParam, m.lParam};
    return {0, -1};
  }
  QRgb Pixel(int x, int y) const {
    auto surface = ui::SurfaceOf(window.GetSafeHwnd());
    std::lock_guard lock(surface->lock());
    return surface->image().pixel(x, y);
  }
};

// Red pictures of 64 x 48, the first with the parameter sets.
inline std::vector<AccessUnit> RedPictures(int count) {
  EncoderOptions options;
  options.frames = count;
  return EncodeH264(options, SolidColour(81, 90, 240));
}

inline bool NearRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 50 && qBlue(pixel) < 50; }

}  // namespace orvo::test
