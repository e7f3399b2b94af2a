/*
 * Counting semaphore built on a mutex and condition variable; Acquire waits in steps until a
 * deadline and reports a timeout or a stop.
 */
#include "player/video/timed_semaphore.h"

#include "platform/base/thread.h"

void TimedSemaphore::Reset(int count) {
  orvo::platform::MutexLock lock(mutex_);
  count_ = count;
}

void TimedSemaphore::Release() {
  {
    orvo::platform::MutexLock lock(mutex_);
    ++count_;
  }
  // Notifying after the lock is dropped lets the woken waiter take the mutex at once.
  cv_.notify_one();
}

SemaphoreWait TimedSemaphore::Acquire(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  orvo::platform::MutexLock lock(mutex_);
  // A loop, because a wake-up need not mean the count rose.
  while (count_ <= 0) {
    if (!orvo::platform::WaitAliveStep(lock.native(), cv_, deadline))
      return orvo::platform::ThreadAlive() ? SemaphoreWait::TimedOut : SemaphoreWait::Stopped;
  }
  --count_;
  return SemaphoreWait::Acquired;
}
