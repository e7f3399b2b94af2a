#include "player/video/timed_semaphore.h"

#include "platform/base/thread.h"

void TimedSemaphore::Reset(int count) {
  std::lock_guard lock(mutex_);
  count_ = count;
}

void TimedSemaphore::Release() {
  {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  cv_.notify_one();
}

SemaphoreWait TimedSemaphore::Acquire(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!orvo::platform::WaitAlive(lock, cv_, timeout, [&] { return count_ > 0; }))
    return orvo::platform::ThreadAlive() ? SemaphoreWait::TimedOut : SemaphoreWait::Stopped;
  --count_;
  return SemaphoreWait::Acquired;
}
