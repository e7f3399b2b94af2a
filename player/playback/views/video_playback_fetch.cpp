// The request thread of the video view: the recorder's blocks of frames by
// HTTP or through the relay server, each frame of the selected day decoded
// and rendered onto the view's window, its analytics read into the view's
// store, and paced by the recorded time stamps and the speed. Mode 0 plays
// to the end of the stream; the other modes end after the first picture,
// which they keep as the step list's frame. The end always reaches the
// view, with the request's status.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/diagnostics.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_analytics.h"
#include "player/playback/views/playback_decoder.h"
#include "player/playback/views/playback_pacing.h"
#include "player/playback/views/playback_shared.h"
#include "player/playback/views/playback_source.h"

namespace {

constexpr int kReadBufferSize = 0x80000;

class VideoRequestRun {
 public:
  explicit VideoRequestRun(const PlaybackRequest& request)
      : request_(request), decoder_(request.shared, request.faceName) {}

  int Run(StreamSource& source) {
    std::vector<uint8_t> buffer(kReadBufferSize);
    BlockStreamReader reader(BlockStreamReader::Payload::Frames);
    auto handle = [this](const StreamPiece& piece) { return HandleFrame(piece); };
    int status = PLAYBACK_END_NORMAL;
    while (request_.Alive()) {
      const int read = source.Read(buffer.data(), kReadBufferSize);
      if (read < 0 && request_.lease.Alive()) status = PLAYBACK_END_READ_FAILED;
      if (read < 1) break;
      if (!reader.Feed(buffer.data(), static_cast<std::size_t>(read), handle)) break;
    }
    if (reader.failed())
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback",
                               L"bad block or frame in the recorder's stream; the stream ends");
    if (decodeFailed_)
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback",
                               L"a recorded frame could not be decoded; the stream ends");
    return status;
  }

 private:
  // One frame; false ends the stream.
  bool HandleFrame(const StreamPiece& piece) {
    if (!request_.Alive()) return false;
    if (!IsSameDate(UtcSystemTime(static_cast<int32_t>(piece.frame.time)), request_.date)) return false;
    request_.shared->stepCount = 1;
    const bool oneFrame = request_.mode != PLAYBACK_MODE_PLAY;
    PlaybackShared& shared = *request_.shared;
    if (oneFrame) {
      orvo::platform::MutexLock lock(shared.mutex);
      shared.frameList.clear();
      shared.frameList.push_back({piece.frame, std::vector<uint8_t>(piece.data, piece.data + piece.size)});
    }
    StoreFrameAnalytics(piece.data, piece.size, shared.analytics);
    const auto alive = [this] { return request_.Alive(); };
    const PlaybackDecoder::Result result = decoder_.Decode(piece.frame, piece.data, piece.size, oneFrame, alive);
    if (result == PlaybackDecoder::Result::Failed) {
      decodeFailed_ = request_.Alive();
      return false;
    }
    if (result == PlaybackDecoder::Result::NeedMore) return true;
    {
      orvo::platform::MutexLock lock(shared.mutex);
      shared.lastData.assign(piece.data, piece.data + piece.size);
      shared.lastHeader = piece.block;
      shared.lastHeader.time = static_cast<int32_t>(piece.frame.time);
      shared.lastHeader.hundredths = piece.frame.hundredths;
    }
    shared.bytes += static_cast<long long>(piece.size);
    shared.frames += 1;
    if (!request_.Alive()) return false;
    request_.AnnouncePicture();
    if (oneFrame) return false;
    request_.PauseWhileAlive(pacer_.PauseAfter(piece.frame.time, piece.frame.hundredths, shared.speed));
    pacer_.Mark();
    return request_.Alive();
  }

  const PlaybackRequest& request_;
  PlaybackDecoder decoder_;
  RecordedTimePacer pacer_;
  bool decodeFailed_ = false;
};

}  // namespace

UINT VideoPlaybackFetchThread(LPVOID start) {
  std::unique_ptr<PlaybackRequest> request(static_cast<PlaybackRequest*>(start));
  request->lease.Bind();
  int status = PLAYBACK_END_NO_CONNECTION;
  {
    PlaybackSourceOpening opening = request->relay ? OpenRelayPlayback(*request) : OpenHttpPlayback(*request);
    if (opening.source) {
      status = VideoRequestRun(*request).Run(*opening.source);
    } else if (!request->lease.Alive()) {
      // A stop that cut the opening short is the operator's, not a refusal:
      // the page would show a failure and hide the view.
      status = PLAYBACK_END_NORMAL;
    } else {
      status = opening.status;
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback",
                               L"the recorder refused the video request");
    }
  }
  request->lease.Release();
  request->Post(WM_PLAYBACK_REQUEST_END, status);
  return static_cast<UINT>(status);
}
