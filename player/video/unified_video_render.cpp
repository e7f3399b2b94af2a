/*
 * Connects the renderer's buffer queue to a video driver. InitDriver sets the driver up with
 * between the minimum and maximum number of buffers, sizes the queue to them and binds the window;
 * drawing and snapshots then reach the driver's surfaces by index. A recursive drawing mutex
 * serialises setup, window changes, takeover and copies. Surface locks are retried with yields for
 * at most one renderer wait. DrawBuffer passes each picture a copy of the overlay record and a
 * destination rectangle in client coordinates.
 */
#include "player/video/unified_video_render.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "platform/base/thread.h"
#include "platform/media/ddraw/display.h"
#include "player/video/surface_copy.h"

namespace UMC {
namespace {

using orvo::ddraw::LockResult;
using orvo::ddraw::SurfaceLock;
using orvo::ddraw::VideoSurface;

// Locks a surface, yielding while it is busy, for at most one renderer wait.
template <class Lock>
LockResult LockWithWait(Lock lock) {
  // The deadline is fixed once, so the whole retry is bounded by kRenderWait however many Busy
  // results come back.
  const auto deadline = std::chrono::steady_clock::now() + kRenderWait;
  while (true) {
    const LockResult result = lock();
    if (result != LockResult::Busy) return result;
    // A thread that was asked to stop gives up at once, and this is reported as Failed, the same
    // as a timeout.
    if (!orvo::platform::ThreadAlive() || std::chrono::steady_clock::now() >= deadline) return LockResult::Failed;
    std::this_thread::yield();
  }
}

}  // namespace

UnifiedVideoRender::UnifiedVideoRender(std::unique_ptr<VideoDriver> driver) : driver_(std::move(driver)) {}

// The qualified call runs this class's Close directly, not through the virtual table.
UnifiedVideoRender::~UnifiedVideoRender() { UnifiedVideoRender::Close(); }

bool UnifiedVideoRender::IsKindOf(const char* name) const {
  // Matches its own name first, then defers to the base, so the base's kind names also match.
  return (name && std::string_view(name) == "UnifiedVideoRender") || BaseVideoRender::IsKindOf(name);
}

Status UnifiedVideoRender::InitDriver(const VideoDriverParams& params, const sRECT& firstRect,
                                      const sRECT& secondRect) {
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  // Closing first drops any earlier queue and driver state, so a repeated InitDriver starts from
  // nothing.
  Close();
  Status status = driver_->Init(params);
  if (status != kStatusOk) {
    Close();
    return status;
  }
  // The loop body is empty: the condition creates buffers until the maximum or the first failure.
  while (driver_->BufferCount() < kMaxRenderBuffers && driver_->CreateBuffer() == kStatusOk) {
  }
  // With too few buffers the whole setup is undone, including the driver Init.
  if (driver_->BufferCount() < kMinRenderBuffers) {
    Close();
    return kStatusFailed;
  }
  bufferWidth_ = params.width;
  bufferHeight_ = params.height;
  format_ = params.format;
  firstRect_ = firstRect;
  secondRect_ = secondRect;
  // The queue is sized to exactly the buffer count the driver reached.
  OpenQueue(params.width, params.height, driver_->BufferCount());
  fixed_ = false;
  ComputeDisplayRects();
  status = driver_->SetWindow(params.window, false);
  if (status != kStatusOk) Close();
  return status;
}

Status UnifiedVideoRender::Close() {
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  CloseQueue();
  driver_->Close();
  return kStatusOk;
}

Status UnifiedVideoRender::SetDisplayWindow(HWND window, int fixed, const RECT* rect) {
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  // Only 1 turns fixed mode on; any other value means windowed.
  fixed_ = fixed == 1;
  // A null rect stores an empty rectangle.
  fixedRect_ = rect ? *rect : RECT{};
  return driver_->SetWindow(window, fixed_);
}

Status UnifiedVideoRender::ApplyDisplayMode() {
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  return driver_->SetWindow(driver_->Window(), fixed_);
}

Status UnifiedVideoRender::ComputeDisplayRects() {
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  displayRect_ = RECT{secondRect_.left, secondRect_.top, secondRect_.right, secondRect_.bottom};
  return kStatusOk;
}

Status UnifiedVideoRender::LockSurface(uint8_t** address, int* pitch) {
  // LockSurface and UnlockSurface both address WriteIndex(), so the write index must not move
  // between the two calls.
  VideoSurface* surface = driver_->Buffer(WriteIndex());
  if (!surface || !address || !pitch) return kStatusFailed;
  SurfaceLock lock;
  // A busy surface is retried until the renderer wait runs out.
  if (LockWithWait([&] { return surface->LockWrite(&lock); }) != LockResult::Ok) return kStatusFailed;
  *address = lock.address;
  *pitch = lock.pitch;
  return kStatusOk;
}

Status UnifiedVideoRender::UnlockSurface() {
  VideoSurface* surface = driver_->Buffer(WriteIndex());
  if (!surface) return kStatusFailed;
  surface->UnlockWrite();
  return kStatusOk;
}

HWND UnifiedVideoRender::GetDriverWindow() {
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  return driver_->Window();
}

void UnifiedVideoRender::TakeOverFrom(VideoRender& previous) {
  // Only another unified renderer can hand over; anything else, or this renderer itself, is
  // ignored.
  auto* unified = dynamic_cast<UnifiedVideoRender*>(&previous);
  if (!unified || unified == this) return;
  // No other thread reaches this renderer before it is installed, so
  // waiting for `previous`'s drawing while holding this lock cannot cross
  // another thread's order.
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  orvo::platform::RecursiveMutexLock previousDraw(unified->drawMutex_);
  driver_->TakeOverFrom(*unified->driver_);
}

void UnifiedVideoRender::BufferShape(int* width, int* height, ColorFormat* format) {
  *width = bufferWidth_;
  *height = bufferHeight_;
  *format = format_;
}

int UnifiedVideoRender::BufferPlanes(int index, uint8_t* address, uint8_t* planes[3], int pitches[3]) {
  VideoSurface* surface = driver_->Buffer(index);
  return surface ? surface->Planes(address, planes, pitches) : 0;
}

PlaneAdopter* UnifiedVideoRender::BufferAdopter(int index) { return driver_->Buffer(index); }

void UnifiedVideoRender::ReleaseBufferPicture(int index) {
  if (VideoSurface* surface = driver_->Buffer(index)) surface->ReleaseAdopted();
}

Status UnifiedVideoRender::DrawBuffer(int index) {
  // The destination in the presenting window's client coordinates: the
  // fixed (full-screen) rectangle fills that window, else the client area.
  RECT destination{};
  if (fixed_) {
    // Fixed mode uses the rect's size anchored at 0,0. Example: a rect from 100,50 to 1380,770
    // gives 0,0,1280,720.
    destination = RECT{0, 0, fixedRect_.right - fixedRect_.left, fixedRect_.bottom - fixedRect_.top};
  } else {
    int width = 0, height = 0;
    // If the client-size query fails, the draw fails without reaching the driver.
    if (!orvo::ddraw::GetWindowClientSize(driver_->Window(), &width, &height)) return kStatusFailed;
    destination = RECT{0, 0, width, height};
  }
  // The record is copied, not held: the view's setters never wait for this
  // picture's drawing.
  return driver_->Render(index, width_, height_, destination, OverlaySnapshot());
}

Status UnifiedVideoRender::CopySurface(uint8_t* buffer, int kind, int colorOrder) {
  // SIZE_MAX as the capacity means the size check in the other overload never fails.
  return CopySurface(buffer, kind, colorOrder, SIZE_MAX);
}

Status UnifiedVideoRender::CopySurface(uint8_t* buffer, int kind, int colorOrder, size_t capacity) {
  if (!buffer) return kStatusFailed;
  orvo::platform::RecursiveMutexLock draw(drawMutex_);
  const int index = CurrentIndex();
  // A negative index (no current picture) leaves the surface null, and the call fails.
  VideoSurface* surface = index >= 0 ? driver_->Buffer(index) : nullptr;
  if (!surface || surface->format() != YV12) return kStatusFailed;
  if (kind != kCopyBgr24 && kind != kCopyBgr32) return kStatusOk;
  // Copies width_ x height_, the base's picture size, not bufferWidth_ x bufferHeight_.
  const int width = width_, height = height_;
  // Example: 1280 x 720 with kind 4 needs 3,686,400 bytes; a smaller capacity fails before any
  // lock is taken.
  if (static_cast<size_t>(width) * height * static_cast<size_t>(kind) > capacity) return kStatusFailed;
  SurfaceLock lock;
  // The read lock is held only for the conversion and released right after it.
  if (LockWithWait([&] { return surface->LockRead(&lock); }) != LockResult::Ok) return kStatusFailed;
  uint8_t* planes[3];
  int pitches[3];
  surface->Planes(lock.address, planes, pitches);
  // Any nonzero colorOrder asks for R G B order, which only kind 3 applies.
  ConvertYv12ToRgb(planes, pitches, width, height, buffer, kind, colorOrder != 0);
  surface->UnlockRead();
  return kStatusOk;
}

}  // namespace UMC
