// A counting semaphore whose waits are bounded and end early when the
// calling thread is asked to stop; its count can be set back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

enum class SemaphoreWait { Acquired, TimedOut, Stopped };

class TimedSemaphore {
 public:
  void Reset(int count);
  void Release();
  SemaphoreWait Acquire(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int count_ = 0;
};
