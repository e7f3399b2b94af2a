#include "player/liveview/streams/mjpeg_view_stream.h"

#include <cstring>

#include "platform/base/diagnostics.h"
#include "player/liveview/streams/mjpeg_stream.h"
#include "player/liveview/views/motion_grid.h"

MjpegViewStream::MjpegViewStream(std::shared_ptr<ViewCounters> counters)
    : state_(std::make_shared<MjpegStreamState>(std::move(counters))) {}

MjpegViewStream::~MjpegViewStream() = default;

void MjpegViewStream::PrepareReader() {
  {
    orvo::platform::MutexLock lock(state_->pictureLock);
    state_->pictureReady = false;
  }
  state_->AllocateBuffers();
  if (!paintBuffer_) paintBuffer_.reset(new BYTE[kMjpegDecodeBufferBytes]);
  std::memset(paintBuffer_.get(), 0, kMjpegDecodeBufferBytes);
  state_->decodedCount = 0;
}

void MjpegViewStream::StartDecodeThread(HWND view) {
  if (state_->decodeRunning.load() != 0 && decodeThread_ && decodeThread_->IsRunning()) return;  // running
  if (decodeThread_ && WaitForThread(decodeThread_, ThreadSlotTable::kStopWaitMs) != WAIT_OBJECT_0) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {},
                             L"Live view: the previous decode thread has not ended; no new one starts");
    return;
  }
  int token;
  do {
    token = state_->lastDecodeToken.fetch_add(1) + 1;
  } while (token <= 0);
  state_->decodeRunning = token;
  auto* start = new MjpegDecodeStart{state_, token, view};
  decodeThread_ = AfxBeginThread(MjpegDecodeThread, start);
  if (!decodeThread_) {
    delete start;
    state_->decodeRunning = 0;
  }
}

void MjpegViewStream::StopDecodeThread() {
  AskDecodeThreadToStop();
  WaitForStoppedDecodeThread();
}

void MjpegViewStream::AskDecodeThreadToStop() { state_->decodeRunning = 0; }

void MjpegViewStream::WaitForStoppedDecodeThread() {
  if (!decodeThread_ || state_->decodeRunning.load() != 0) return;
  WaitForStoppedThread(decodeThread_, ThreadSlotTable::kStopWaitMs);
  decodeThread_.reset();
}

void MjpegViewStream::SetChannel(int channel) { state_->channel = channel; }

void MjpegViewStream::ResetPicture() {
  state_->channel = 1;
  orvo::platform::MutexLock lock(state_->pictureLock);
  state_->newPicture = false;
  state_->pictureReady = false;
}

std::deque<DecodedNote> MjpegViewStream::TakeNotes() {
  std::deque<DecodedNote> notes;
  orvo::platform::MutexLock lock(state_->notesLock);
  notes.swap(state_->notes);
  return notes;
}

bool MjpegViewStream::TakePicture() {
  bool hasPicture;
  {
    orvo::platform::MutexLock lock(state_->pictureLock);
    if (state_->newPicture) {
      const int stride = (state_->width * 3 + 3) & ~3;
      std::memcpy(paintBuffer_.get(), state_->decodeBuffer.get(), static_cast<std::size_t>(stride) * state_->height);
      paintWidth_ = state_->width;
      paintHeight_ = state_->height;
      state_->newPicture = false;
    }
    hasPicture = state_->pictureReady && paintWidth_ > 0;
  }
  orvo::platform::MutexLock lock(state_->ringLock);
  headerTime_ = CString(state_->headerTime.c_str());
  return hasPicture;
}

bool MjpegViewStream::CopyMotionHeader(BYTE* out) const {
  orvo::platform::MutexLock lock(state_->pictureLock);
  const BYTE* header = FindMotionHeader(state_->jpegCopy.get(), state_->jpegCopyLength);
  if (!header) return false;
  std::memcpy(out, header, kMotionHeaderBytes);
  return true;
}
