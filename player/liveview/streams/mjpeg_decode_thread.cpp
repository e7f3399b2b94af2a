// The decode thread of a Motion-JPEG view: every 20 ms the newest JPEG of
// the ring becomes the view's picture, and what its comment says goes to
// the window thread as a note. It never touches the window's texts, timers
// or widgets: it posts, and the window thread updates.
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>

#include "player/core/parsers/time_text.h"
#include "player/liveview/streams/mjpeg_stream.h"
#include "player/video/jpeg_to_bgr.h"

namespace {

SYSTEMTIME LocalTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  SYSTEMTIME time{};
  TmToSystemTime(local, time);
  time.wMilliseconds =
      static_cast<WORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return time;
}

// Copies the newest JPEG out of the ring; 0 when there is none to take.
int TakeNewestJpeg(MjpegStreamState& state, uint8_t* out) {
  orvo::platform::MutexLock lock(state.ringLock);
  const int channel = state.channel.load();
  if (channel < 0 || channel > 4 || !state.newJpeg || state.readIndex == -1) return 0;
  state.newJpeg = false;
  const int length = state.lengths[state.readIndex];
  std::memcpy(out, state.ring.get() + static_cast<std::size_t>(state.readIndex) * kMjpegMaxJpegBytes, length);
  return length;
}

void Decode(MjpegStreamState& state, const uint8_t* jpeg, int length, uint8_t* scratch) {
  int width = 0, height = 0;
  if (!DecodeJpegToBgr(jpeg, length, scratch, kMjpegDecodeBufferBytes, &width, &height)) return;
  orvo::platform::MutexLock lock(state.pictureLock);
  const int stride = (width * 3 + 3) & ~3;
  std::memcpy(state.decodeBuffer.get(), scratch, static_cast<std::size_t>(stride) * height);
  state.width = width;
  state.height = height;
  state.size = width * height * 3;
  state.pictureReady = true;
  state.newPicture = true;
  std::memcpy(state.jpegCopy.get(), jpeg, length);
  state.jpegCopyLength = length;
}

void QueueNote(MjpegStreamState& state, const uint8_t* jpeg, int length) {
  DecodedNote note;
  note.keys = ReadCameraEventKeys(JpegCommentEventText(jpeg, length), state.channel.load());
  note.time = LocalTimeNow();
  orvo::platform::MutexLock lock(state.notesLock);
  // A window thread held up for seconds loses the oldest notes, never memory.
  if (state.notes.size() >= kMjpegMaxPendingNotes) state.notes.pop_front();
  state.notes.push_back(note);
}

}  // namespace

MjpegStreamState::MjpegStreamState(std::shared_ptr<ViewCounters> viewCounters) : counters(std::move(viewCounters)) {}

void MjpegStreamState::AllocateBuffers() {
  {
    orvo::platform::MutexLock lock(ringLock);
    if (ring) return;
    ring.reset(new uint8_t[static_cast<std::size_t>(kMjpegRingSlots) * kMjpegMaxJpegBytes]());
  }
  orvo::platform::MutexLock lock(pictureLock);
  decodeBuffer.reset(new uint8_t[kMjpegDecodeBufferBytes]());
  jpegCopy.reset(new uint8_t[kMjpegMaxJpegBytes]());
}

UINT MjpegDecodeThread(LPVOID param) {
  std::unique_ptr<MjpegDecodeStart> start(static_cast<MjpegDecodeStart*>(param));
  MjpegStreamState& state = *start->state;
  orvo::platform::BindAliveFlag(&state.decodeRunning, start->token);
  std::unique_ptr<uint8_t[]> jpeg(new uint8_t[kMjpegMaxJpegBytes]);
  std::unique_ptr<uint8_t[]> scratch(new uint8_t[kMjpegDecodeBufferBytes]);
  while (state.decodeRunning.load() == start->token && IsWindow(start->view)) {
    const int length = TakeNewestJpeg(state, jpeg.get());
    if (length > 0) {
      Decode(state, jpeg.get(), length, scratch.get());
      QueueNote(state, jpeg.get(), length);
      state.counters->decodedFrames++;
      state.decodedCount++;
      PostMessageW(start->view, WM_MJPEG_PICTURE, 0, 0);
    }
    Sleep(kMjpegDecodePassMs);
  }
  int token = start->token;
  state.decodeRunning.compare_exchange_strong(token, 0);
  orvo::platform::BindAliveFlag(nullptr);
  return 101;
}
