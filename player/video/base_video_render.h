// The renderer family's buffer queue: 4 to 8 picture buffers cycling
// free -> locked for writing -> filled -> current -> last drawn -> free.
// At most N - 2 buffers are with the decoder at a time, so the current and
// the last drawn picture are never overwritten. Two locks (indices;
// locking) and two semaphores (free, filled) with waits of at most 320 ms.
#pragma once

#include <atomic>
#include <functional>

#include "player/video/timed_semaphore.h"
#include "player/video/video_render.h"

namespace UMC {

constexpr int kMinRenderBuffers = 4;
constexpr int kMaxRenderBuffers = 8;
constexpr std::chrono::milliseconds kRenderWait{320};

class BaseVideoRender : public VideoRender {
 public:
  bool IsKindOf(const char* name) const override;

  Status LockInputBuffer(MediaData* in) override;
  Status UnLockInputBuffer(MediaData* in, Status streamStatus = kStatusOk) override;
  Status Stop() override;
  Status Reset() override;
  Status LockScratchBuffer(size_t* bytes) override;
  Status UnLockBufferWithTime(double time) override;
  Status GetRenderFrame(double* time) override;
  // Draws the current buffer (draw 1) or passes it over (draw 0). The
  // buffer then becomes the last drawn one and one free buffer goes back to
  // the decoder; a failed draw keeps it current and gives nothing back, so
  // retries cannot let the decoder overwrite a picture not yet shown.
  Status RenderFrame(int draw = 1) override;
  Status ShowLastFrame() override;
  Status ShowLastFrameUnlessDrawing() override;
  Status ShowSurface() override;
  Status HideSurface() override;
  Status Interrupt() override;
  Status GetSurfaceInfo(int* width, int* height, int* bytesPerPixel) override;

 protected:
  // The queue's start values for `buffers` buffers of the picture size.
  void OpenQueue(int width, int height, int buffers);
  void CloseQueue();
  bool QueueOpen();
  // Index of the buffer being written, current, last drawn (-1: none).
  int WriteIndex();
  int CurrentIndex();

  // The buffer's size and colour format.
  virtual void BufferShape(int* width, int* height, ColorFormat* format) = 0;
  // Plane pointers and pitches of buffer `index` locked at `address`.
  virtual int BufferPlanes(int index, uint8_t* address, uint8_t* planes[3], int pitches[3]) = 0;
  // Buffer `index` when it can keep a decoded picture's planes in place
  // of a copy while locked for writing, else null.
  virtual PlaneAdopter* BufferAdopter(int) { return nullptr; }
  // Buffer `index` goes back to the decoder: a decoded picture it still
  // keeps is no longer needed.
  virtual void ReleaseBufferPicture(int) {}
  // Draws buffer `index`: the driver's render with the overlay record.
  virtual Status DrawBuffer(int index) REQUIRES(drawMutex_) = 0;

  std::atomic<int> width_{10};
  std::atomic<int> height_{10};

 private:
  Status DrawUnderLock(int index) REQUIRES(drawMutex_);
  // The picture drawn last, drawn again; kStatusNotInitialized before one.
  Status DrawLastDrawn() REQUIRES(drawMutex_);

  int bufferCount_ GUARDED_BY(indexLock_) = 0;
  double bufferTime_[kMaxRenderBuffers] GUARDED_BY(indexLock_) = {};
  int bufferType_[kMaxRenderBuffers] GUARDED_BY(indexLock_) = {};
  TimedSemaphore freeBuffers_;
  TimedSemaphore filledBuffers_;
  int freeCount_ GUARDED_BY(indexLock_) = 0;
  int writeIndex_ GUARDED_BY(indexLock_) = -1;
  int readIndex_ GUARDED_BY(indexLock_) = -1;
  int lastDrawnIndex_ GUARDED_BY(indexLock_) = -1;
  bool writeLocked_ GUARDED_BY(indexLock_) = false;     // a buffer is with the decoder
  bool currentPending_ GUARDED_BY(indexLock_) = false;  // the current buffer has not yet left
  std::atomic<int> shown_{1};
  // A decode thread's picture is being drawn (under the drawing lock).
  std::atomic<bool> drawingPicture_{false};
  std::atomic<int> ended_{0};
  std::atomic<int> interrupted_{0};
  std::atomic<int> stopped_{0};
  orvo::platform::Mutex indexLock_;
  orvo::platform::Mutex lockingLock_;
};

// For tests: a check asked before each draw of RenderFrame(1); true fails
// that draw as a lost surface would. Set while no renderer draws (before
// the stream thread starts, cleared after it ended); empty by default.
void SetDrawFaultForTesting(std::function<bool()> fails);

}  // namespace UMC
