// A counting semaphore whose waits are bounded and end early when the
// calling thread is asked to stop; its count can be set back. Any thread
// may call it; `mutex_` guards the count.
#pragma once

#include <chrono>
#include <condition_variable>

#include "platform/base/mutex.h"

enum class SemaphoreWait { Acquired, TimedOut, Stopped };

class TimedSemaphore {
 public:
  void Reset(int count);
  void Release();
  SemaphoreWait Acquire(std::chrono::milliseconds timeout);

 private:
  orvo::platform::Mutex mutex_;
  std::condition_variable cv_;
  int count_ GUARDED_BY(mutex_) = 0;
};
