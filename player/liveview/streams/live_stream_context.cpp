/*
 * Holds, under two mutexes, the last rendered access unit and the RTSP queue of malloc'd unit
 * copies. QueueFrame is the producer and TakeFrame the consumer. Dropped units are collected under
 * the lock and freed after it is released.
 */
#include "player/liveview/streams/live_stream_context.h"

#include <cstdlib>
#include <cstring>

// Replaces the previous copy. LastFrame returns a copy, so the caller reads it without the lock.
void LiveStreamContext::KeepFrame(const uint8_t* unit, size_t size) {
  orvo::platform::MutexLock lock(frameMutex_);
  frame_.assign(unit, unit + size);
}

std::vector<uint8_t> LiveStreamContext::LastFrame() const {
  orvo::platform::MutexLock lock(frameMutex_);
  return frame_;
}

// Shared by every view and atomic, so numbers are unique across threads; the first call returns 1.
int NextFrameSequence() {
  static std::atomic<int> counter{0};
  return ++counter;
}

// The copy is made before the lock. When 300 units (kQueueBound) are waiting, all of them are
// dropped and the new one is pushed, leaving one.
void LiveStreamContext::QueueFrame(const BYTE* data, int size) {
  if (!data || size <= 0) return;
  auto* copy = static_cast<BYTE*>(std::malloc(static_cast<size_t>(size)));
  if (!copy) return;
  std::memcpy(copy, data, static_cast<size_t>(size));
  const CVideoFrame frame{copy, size, NextFrameSequence()};
  std::vector<CVideoFrame> dropped;
  {
    orvo::platform::MutexLock lock(queueMutex_);
    // Nobody takes units any more (the decode thread ended): keep the
    // queue bounded all the same.
    if (queue_.size() >= kQueueBound) dropped.swap(queue_);
    queue_.push_back(frame);
  }
  FreeVideoFrames(dropped);
}

// With 151 waiting, the oldest is taken and the other 150 are dropped. With 150 waiting, 149 stay.
// A taken unit leaves the queue, so FlushFrames no longer frees it.
bool LiveStreamContext::TakeFrame(CVideoFrame& frame) {
  std::vector<CVideoFrame> dropped;
  {
    orvo::platform::MutexLock lock(queueMutex_);
    if (queue_.empty()) return false;
    const size_t waiting = queue_.size();
    frame = queue_.front();
    queue_.erase(queue_.begin());
    if (waiting > kQueueLimit) dropped.swap(queue_);
  }
  FreeVideoFrames(dropped);  // freed outside the lock
  return true;
}

void LiveStreamContext::FlushFrames() {
  std::vector<CVideoFrame> dropped;
  {
    orvo::platform::MutexLock lock(queueMutex_);
    dropped.swap(queue_);
  }
  FreeVideoFrames(dropped);
}

size_t LiveStreamContext::QueuedFrames() const {
  orvo::platform::MutexLock lock(queueMutex_);
  return queue_.size();
}
