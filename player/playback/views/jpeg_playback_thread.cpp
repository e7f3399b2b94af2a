// The request thread of the JPEG view: one GET on the recorder's database
// CGI, read as blocks of one JPEG picture each. Each picture of the
// selected day is decoded into the shared picture and shown (the view is
// told), then the thread waits 1000 / (frame rate x speed) ms; a picture
// that does not decode is skipped, and while stepping the view steps once
// more past it. Mode 0 goes on to the end of the stream, the other modes
// end after one picture. The end always reaches the view, with the
// request's status.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/diagnostics.h"
#include "player/core/http_request_open.h"
#include "player/core/parsers/time_text.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_pacing.h"
#include "player/playback/views/playback_shared.h"
#include "player/video/jpeg_to_bgr.h"

namespace {

constexpr DWORD kReadBufferSize = 0x80000;

class JpegRequestRun {
 public:
  explicit JpegRequestRun(const PlaybackRequest& request) : request_(request) {}

  // The request's status: PLAYBACK_END_NORMAL, or what refused it.
  int Run() {
    CInternetSession session(L"KPX");
    SetRequestTimeouts(session);
    DWORD status = 0;
    std::unique_ptr<CHttpFile> file;
    try {
      file = OpenWithAuthRetry(session, request_.url, request_.user, request_.password, status);
    } catch (const CInternetException&) {
      status = 0;
    }
    if (!file || status != HTTP_STATUS_OK) {
      if (file) file->Close();
      session.Close();
      // A stop that cut the opening short is the operator's, not a refusal:
      // the page would show a failure and hide the view.
      if (!request_.lease.Alive()) return PLAYBACK_END_NORMAL;
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback",
                               L"the recorder refused the picture request");
      return static_cast<int>(status);
    }
    const int result = Read(*file);
    file->Close();
    session.Close();
    return result;
  }

 private:
  int Read(CHttpFile& file) {
    std::vector<uint8_t> buffer(kReadBufferSize);
    BlockStreamReader reader(BlockStreamReader::Payload::Picture);
    auto handle = [this](const StreamPiece& piece) { return HandlePicture(piece); };
    while (request_.Alive()) {
      DWORD available = 0;
      if (!file.QueryDataAvailable(&available)) return request_.lease.Alive() ? PLAYBACK_END_READ_FAILED : PLAYBACK_END_NORMAL;
      if (available < 1) break;
      UINT read = 0;
      try {
        read = file.Read(buffer.data(), std::min<DWORD>(available, kReadBufferSize));
      } catch (const CInternetException&) {
        return PLAYBACK_END_READ_FAILED;
      }
      if (read < 1) break;
      if (!reader.Feed(buffer.data(), read, handle)) break;
    }
    if (reader.failed())
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback",
                               L"bad block in the recorder's stream; the stream ends");
    return PLAYBACK_END_NORMAL;
  }

  // One block's picture; false ends the stream.
  bool HandlePicture(const StreamPiece& piece) {
    if (!IsSameDate(UtcSystemTime(piece.block.time), request_.date)) return false;
    // A buffer the view gave back empty (before its first picture) grows
    // once; from then on the buffers only change places.
    if (decode_.size() < PLAYBACK_PICTURE_BYTES) decode_.resize(PLAYBACK_PICTURE_BYTES);
    int width = 0, height = 0;
    const bool decoded = DecodeJpegToBgr(piece.data, static_cast<int>(piece.size), decode_.data(), decode_.size(),
                                         &width, &height) == 1 &&
                         width > 0 && height > 0;
    PlaybackShared& shared = *request_.shared;
    if (decoded) {
      if (!request_.Alive()) return false;
      {
        orvo::platform::MutexLock lock(shared.mutex);
        shared.width = width;
        shared.height = height;
        // The picture changes places with the shared buffer, no copy; the
        // buffer that comes back (the view's last painted picture, or one
        // it has not taken) is decoded into next.
        shared.picture.swap(decode_);
        if (shared.keepJpeg) shared.lastData.assign(piece.data, piece.data + piece.size);
        shared.timeText = FormatUtcTimeHundredths(piece.block.time, static_cast<int>(piece.block.hundredths));
        shared.newFrame = true;
        shared.hasFrame = true;
        shared.lastHeader = piece.block;
      }
      if (!request_.Alive()) return false;
      request_.AnnouncePicture();
    } else if (request_.mode == PLAYBACK_MODE_STEP_FORWARD || request_.mode == PLAYBACK_MODE_STEP_BACKWARD) {
      {
        orvo::platform::MutexLock lock(shared.mutex);
        shared.lastHeader = piece.block;
      }
      request_.Post(WM_PLAYBACK_STEP_AGAIN, request_.mode);
    }
    request_.PauseWhileAlive(JpegFramePauseMs(shared.frameRate, shared.speed));
    return request_.mode == PLAYBACK_MODE_PLAY;
  }

  const PlaybackRequest& request_;
  std::vector<uint8_t> decode_ = std::vector<uint8_t>(PLAYBACK_PICTURE_BYTES);
};

}  // namespace

UINT JpegPlaybackThread(LPVOID start) {
  std::unique_ptr<PlaybackRequest> request(static_cast<PlaybackRequest*>(start));
  request->lease.Bind();
  const int status = JpegRequestRun(*request).Run();
  request->lease.Release();
  request->Post(WM_PLAYBACK_REQUEST_END, status);
  return status == PLAYBACK_END_NORMAL ? 200 : static_cast<UINT>(-1);
}
