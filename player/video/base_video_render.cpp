/*
 * Keeps a ring of picture buffers between a decode thread and a drawing thread. The decode thread
 * calls LockInputBuffer to get a free buffer's planes and UnLockInputBuffer to mark it filled. The
 * drawing thread calls GetRenderFrame to take the next filled buffer as current and RenderFrame to
 * draw it and return a free slot. Two semaphores count free and filled buffers, indexLock_ guards
 * the indices, and drawMutex_ serialises drawing. Stop, Interrupt and the end of the stream set
 * flags that make later waits fail.
 */
#include "player/video/base_video_render.h"

#include <string_view>

#include "platform/media/ddraw/display.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/thread_rules.h"

namespace UMC {

namespace {
// A test hook asked before each draw; while it is empty, no draw is failed on purpose.
std::function<bool()> g_drawFault;
}  // namespace

void SetDrawFaultForTesting(std::function<bool()> fails) { g_drawFault = std::move(fails); }

// Matches its own class name, then defers to the base class so the whole chain answers.
bool BaseVideoRender::IsKindOf(const char* name) const {
  return (name && std::string_view(name) == "BaseVideoRender") || VideoRender::IsKindOf(name);
}

// Takes indexLock_ itself, so callers must not already hold it.
void BaseVideoRender::OpenQueue(int width, int height, int buffers) {
  orvo::platform::MutexLock index(indexLock_);
  width_ = width;
  height_ = height;
  bufferCount_ = buffers;
  for (int i = 0; i < kMaxRenderBuffers; ++i) {
    bufferTime_[i] = -1.0;
    bufferType_[i] = 0;
  }
  writeIndex_ = readIndex_ = lastDrawnIndex_ = -1;
  writeLocked_ = currentPending_ = false;
  // A new queue starts shown, so its first pictures are drawn.
  shown_ = 1;
  ended_ = interrupted_ = stopped_ = 0;
  filledBuffers_.Reset(0);
  // Only buffers - 2 slots go to the decoder, which keeps the current and the last drawn buffer
  // out of its reach. With four buffers, at most two can be locked or filled at once.
  freeBuffers_.Reset(buffers - 2);
  freeCount_ = buffers - 2;
}

void BaseVideoRender::CloseQueue() {
  orvo::platform::MutexLock index(indexLock_);
  writeIndex_ = readIndex_ = lastDrawnIndex_ = -1;
  writeLocked_ = currentPending_ = false;
  bufferCount_ = 0;
  shown_ = 1;
}

int BaseVideoRender::WriteIndex() {
  orvo::platform::MutexLock index(indexLock_);
  return writeIndex_;
}

int BaseVideoRender::CurrentIndex() {
  orvo::platform::MutexLock index(indexLock_);
  return readIndex_;
}

Status BaseVideoRender::LockInputBuffer(MediaData* in) {
  auto* picture = dynamic_cast<VideoData*>(in);
  if (!picture) return kStatusNullPointer;
  // lockingLock_ is held for the whole call, so concurrent lockers queue up and each one gets its
  // own slot.
  orvo::platform::MutexLock locking(lockingLock_);
  if (stopped_) return kStatusFailed;
  if (!QueueOpen()) return kStatusNotInitialized;
  // Blocks for at most kRenderWait until RenderFrame returns a slot.
  switch (freeBuffers_.Acquire(kRenderWait)) {
    case SemaphoreWait::Acquired: break;
    case SemaphoreWait::TimedOut: return kStatusTimeout;
    case SemaphoreWait::Stopped: return kStatusFailed;
  }
  int index;
  {
    orvo::platform::MutexLock guard(indexLock_);
    --freeCount_;
    // Advances around the ring. The first lock goes from -1 to 0, and with four buffers slot 3 is
    // followed by 0.
    writeIndex_ = (writeIndex_ + 1) % bufferCount_;
    index = writeIndex_;
  }
  uint8_t* address = nullptr;
  int pitch = 0;
  if (LockSurface(&address, &pitch) != kStatusOk || !address) {
    {
      orvo::platform::MutexLock guard(indexLock_);
      // Steps the write index back one slot modulo the count (0 becomes 3 with four buffers) and
      // gives the slot back, because nothing was written.
      writeIndex_ = (writeIndex_ + bufferCount_ - 1) % bufferCount_;
      ++freeCount_;
    }
    freeBuffers_.Release();
    return kStatusSurfaceNotLocked;
  }
  // A picture described larger than the buffers (or in another format)
  // would be written past them: it is described at the buffers' shape.
  int bufferWidth, bufferHeight;
  ColorFormat format;
  BufferShape(&bufferWidth, &bufferHeight, &format);
  // For example, a 1920x1080 picture into 1280x720 buffers is described as 1280x720. A zero size
  // becomes 1.
  if (picture->GetWidth() > bufferWidth || picture->GetHeight() > bufferHeight ||
      picture->GetColorFormat() != format || picture->GetNumPlanes() == 0)
    picture->Init(std::min(std::max(picture->GetWidth(), 1), bufferWidth),
                  std::min(std::max(picture->GetHeight(), 1), bufferHeight), format);
  uint8_t* planes[3];
  int pitches[3];
  // The picture's planes point into the locked surface, so the decoder writes straight into buffer
  // `index`.
  const int count = BufferPlanes(index, address, planes, pitches);
  for (int i = 0; i < count; ++i) {
    picture->SetPlanePointer(planes[i], i);
    picture->SetPlanePitch(pitches[i], i);
  }
  picture->SetAdopter(BufferAdopter(index));
  orvo::platform::MutexLock guard(indexLock_);
  // Marks the slot as handed out, so UnLockInputBuffer knows there is a buffer to commit.
  writeLocked_ = true;
  return kStatusOk;
}

Status BaseVideoRender::UnLockInputBuffer(MediaData* in, Status streamStatus) {
  auto* picture = dynamic_cast<VideoData*>(in);
  if (!picture) return kStatusNullPointer;
  picture->SetAdopter(nullptr);  // the buffer is no longer the picture's to change
  if (!QueueOpen()) return kStatusNotInitialized;
  if (stopped_) return kStatusFailed;
  {
    orvo::platform::MutexLock guard(indexLock_);
    // A second unlock, or one without a lock, does nothing.
    if (!writeLocked_) return kStatusOk;  // nothing was handed out
    writeLocked_ = false;
    bufferTime_[writeIndex_] = picture->GetTime();
    bufferType_[writeIndex_] = picture->GetFrameType();
    // The picture's size becomes the renderer's size, which GetSurfaceInfo and
    // UnLockBufferWithTime read.
    if (picture->GetWidth() != width_ || picture->GetHeight() != height_) {
      width_ = picture->GetWidth();
      height_ = picture->GetHeight();
    }
  }
  UnlockSurface();
  // Only now can GetRenderFrame take this buffer.
  filledBuffers_.Release();
  // An end-of-stream unlock still commits its picture before the queue stops.
  if (streamStatus == kStatusEndOfStream) Stop();
  return kStatusOk;
}

bool BaseVideoRender::QueueOpen() {
  orvo::platform::MutexLock index(indexLock_);
  return bufferCount_ > 0;
}

// Sets the flags only. Later lockers fail, and GetRenderFrame fails with time -1.
Status BaseVideoRender::Stop() {
  ended_ = 1;
  stopped_ = 1;
  return kStatusOk;
}

Status BaseVideoRender::Reset() {
  // Holding the drawing lock keeps any draw from running while the indices are reset.
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  int buffers = 0;
  {
    orvo::platform::MutexLock index(indexLock_);
    // The count is read in its own scope because OpenQueue takes indexLock_ itself.
    buffers = bufferCount_;
  }
  if (buffers <= 0) return kStatusNotInitialized;
  OpenQueue(width_, height_, buffers);
  return kStatusOk;
}

Status BaseVideoRender::LockScratchBuffer(size_t* bytes) {
  if (!bytes) return kStatusNullPointer;
  VideoData scratch;
  int width, height;
  ColorFormat format;
  BufferShape(&width, &height, &format);
  // The scratch picture takes the buffers' own shape, so LockInputBuffer does not reshape it.
  if (scratch.Init(std::max(width, 1), std::max(height, 1), format) != kStatusOk) return kStatusNotInitialized;
  const Status status = LockInputBuffer(&scratch);
  if (status != kStatusOk) return status;
  *bytes = 0;
  // The size is the sum of pitch times plane height over the planes the buffer gave.
  for (int i = 0; i < scratch.GetNumPlanes(); ++i)
    *bytes += static_cast<size_t>(scratch.GetPlanePitch(i)) * scratch.GetPlaneHeight(i);
  return kStatusOk;
}

Status BaseVideoRender::UnLockBufferWithTime(double time) {
  VideoData picture;
  // Uses the current size, so UnLockInputBuffer records no size change, only the time.
  picture.Init(width_, height_, YV12);
  picture.SetTime(time);
  return UnLockInputBuffer(&picture);
}

Status BaseVideoRender::GetRenderFrame(double* time) {
  if (!time) return kStatusNullPointer;
  if (!QueueOpen()) return kStatusNotInitialized;
  if (ended_ || interrupted_ || stopped_) {
    *time = -1.0;
    return kStatusFailed;
  }
  // Waits at most kRenderWait for a filled buffer. A timeout leaves *time unchanged.
  switch (filledBuffers_.Acquire(kRenderWait)) {
    case SemaphoreWait::Acquired: break;
    case SemaphoreWait::TimedOut: return kStatusTimeout;
    case SemaphoreWait::Stopped: *time = -1.0; return kStatusFailed;
  }
  orvo::platform::MutexLock guard(indexLock_);
  readIndex_ = (readIndex_ + 1) % bufferCount_;
  // Marks the new current buffer as still owed back to the decoder. RenderFrame repays it once.
  currentPending_ = true;
  *time = bufferTime_[readIndex_];
  return kStatusOk;
}

Status BaseVideoRender::DrawUnderLock(int index) {
  // A hidden surface counts as drawn, so the queue keeps moving without painting.
  return shown_ ? DrawBuffer(index) : kStatusOk;
}

Status BaseVideoRender::RenderFrame(int draw) {
  orvo::platform::RecursiveMutexLock draw_lock(drawMutex_);
  int index;
  {
    orvo::platform::MutexLock guard(indexLock_);
    index = readIndex_;
  }
  if (index < 0) return kStatusNotInitialized;
  Status status = kStatusOk;
  if (draw) {
    // Lets ShowLastFrameUnlessDrawing tell a picture draw apart from other holders of the lock.
    drawingPicture_ = true;
    status = g_drawFault && g_drawFault() ? kStatusFailed : DrawUnderLock(index);
    drawingPicture_ = false;
  }
  // A failed draw leaves the buffer current and the last drawn index unchanged.
  if (status != kStatusOk) return status;
  bool release = false;
  int previous;
  {
    orvo::platform::MutexLock guard(indexLock_);
    previous = lastDrawnIndex_;
    lastDrawnIndex_ = index;
    // Only the first RenderFrame after a GetRenderFrame frees a slot. Drawing the same buffer
    // again frees nothing.
    if (currentPending_) {
      currentPending_ = false;
      ++freeCount_;
      release = true;
    }
  }
  if (release) {
    // The picture drawn before this one is neither current nor last drawn
    // any more; the decoder cannot reach its buffer before the release.
    if (previous >= 0 && previous != index) ReleaseBufferPicture(previous);
    freeBuffers_.Release();
  }
  return kStatusOk;
}

Status BaseVideoRender::ShowLastFrame() {
  // A decode thread drawing under the drawing lock waits for the window's
  // surface: waiting here for that lock while holding a surface hangs both.
  if (orvo::ui::kThreadChecks && orvo::ui::HoldsSurfaceLock())
    orvo::ui::ThreadRuleBroken("ShowLastFrame while holding a window surface (a DC): a drawing may need it");
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  return DrawLastDrawn();
}

Status BaseVideoRender::ShowLastFrameUnlessDrawing() {
  // drawMutex_ is recursive, so a thread that already holds it gets in here.
  if (!drawMutex_.try_lock()) {
    // The picture being drawn covers the window: a paint of its own would
    // wait for that drawing's window surface, then paint over the picture.
    if (drawingPicture_) return kStatusOk;
    orvo::platform::MutexLock guard(indexLock_);
    // Another holder that is not drawing a picture only reports whether a picture has been drawn
    // yet.
    return lastDrawnIndex_ >= 0 ? kStatusOk : kStatusNotInitialized;
  }
  const Status status = DrawLastDrawn();
  drawMutex_.unlock();
  return status;
}

Status BaseVideoRender::DrawLastDrawn() {
  int index;
  {
    orvo::platform::MutexLock guard(indexLock_);
    index = lastDrawnIndex_;
  }
  if (index < 0) return kStatusNotInitialized;
  return DrawUnderLock(index);
}

Status BaseVideoRender::ShowSurface() {
  shown_ = 1;
  return kStatusOk;
}

Status BaseVideoRender::HideSurface() {
  shown_ = 0;
  return kStatusOk;
}

Status BaseVideoRender::Interrupt() {
  interrupted_ = 1;
  return kStatusOk;
}

Status BaseVideoRender::GetSurfaceInfo(int* width, int* height, int* bytesPerPixel) {
  if (!width || !height || !bytesPerPixel) return kStatusNullPointer;
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  *width = width_;
  *height = height_;
  *bytesPerPixel = orvo::ddraw::DisplayBitsPerPixel() / 8;
  return kStatusOk;
}

}  // namespace UMC
