// The decoder of a forward step over frames a step request kept: the first
// `stepCount` frames of the step list, decoded back to back without pacing
// and without drawing, then the last picture drawn with its analytics and
// told to the page once. A frame of another day or one that does not
// decode ends the run.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/diagnostics.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_analytics.h"
#include "player/playback/views/playback_decoder.h"
#include "player/playback/views/playback_shared.h"

namespace {

// The decoder's input buffer: a queued frame longer than this ends the run.
constexpr std::size_t kQueuedInputBytes = 0x40000;

int DecodeQueuedFrames(const PlaybackRequest& request) {
  PlaybackShared& shared = *request.shared;
  std::vector<QueuedFrame> frames;
  {
    orvo::platform::MutexLock lock(shared.mutex);
    const std::size_t count = std::min<std::size_t>(shared.frameList.size(), std::max(shared.stepCount.load(), 0));
    frames.assign(shared.frameList.begin(), shared.frameList.begin() + static_cast<std::ptrdiff_t>(count));
  }
  if (frames.empty()) return PLAYBACK_END_NO_QUEUED_FRAMES;
  PlaybackDecoder decoder(request.shared, request.faceName);
  const auto alive = [&request] { return request.Alive(); };
  std::vector<uint8_t> input(kQueuedInputBytes);
  const QueuedFrame* shown = nullptr;
  for (const QueuedFrame& frame : frames) {
    if (!request.Alive()) break;
    if (!IsSameDate(UtcSystemTime(static_cast<int32_t>(frame.header.time)), request.date)) break;
    const std::size_t length = frame.header.length & 0xFFFFFF;
    if (length > kQueuedInputBytes || length > frame.data.size()) {
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback",
                               L"a queued frame is longer than the decoder's input buffer; the step ends");
      break;
    }
    std::copy_n(frame.data.begin(), length, input.begin());
    const PlaybackDecoder::Result result = decoder.Decode(frame.header, input.data(), length, false, alive, 0);
    if (result == PlaybackDecoder::Result::NeedMore) continue;
    if (result == PlaybackDecoder::Result::Failed) {
      if (request.Alive())
        orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback",
                                 L"a queued frame could not be decoded; the step ends");
      break;
    }
    shown = &frame;
    orvo::platform::MutexLock lock(shared.mutex);
    shared.lastData.assign(frame.data.begin(), frame.data.begin() + static_cast<std::ptrdiff_t>(length));
    shared.lastHeader.time = static_cast<int32_t>(frame.header.time);
    shared.lastHeader.hundredths = frame.header.hundredths;
  }
  if (shown && request.Alive()) {
    request.AnnouncePicture();
    StoreFrameAnalytics(shown->data.data(), shown->data.size(), shared.analytics);
    decoder.Draw(alive);
  }
  return PLAYBACK_END_NORMAL;
}

}  // namespace

UINT DecodeQueuedFramesThread(LPVOID start) {
  std::unique_ptr<PlaybackRequest> request(static_cast<PlaybackRequest*>(start));
  request->lease.Bind();
  const int status = DecodeQueuedFrames(*request);
  request->lease.Release();
  request->Post(WM_PLAYBACK_REQUEST_END, status);
  return static_cast<UINT>(status);
}
