// Helpers of the network layer's tests.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "peers/wait_bound.h"
#include "platform/base/thread.h"
#include "platform/net/http_file.h"

namespace orvo::test {

// Runs `work` on a thread of its own bound to an alive flag, so a test can
// stop it the way an owner stops a worker.
class StoppableWorker {
 public:
  explicit StoppableWorker(std::function<void()> work)
      : done_(std::async(std::launch::async, [this, work = std::move(work)] {
          orvo::platform::BindAliveFlag(&alive_);
          work();
        })) {}
  ~StoppableWorker() {
    alive_ = 0;
    done_.wait();
  }

  // Clears the alive flag (and wakes the layer's blocked waits, as the
  // player's stops do, when asked) and returns how long the work took to
  // end (capped at `limit`).
  std::chrono::milliseconds StopAndTime(std::chrono::milliseconds limit = std::chrono::seconds(5),
                                        bool wakeBlockedWaits = false) {
    const auto start = std::chrono::steady_clock::now();
    alive_ = 0;
    if (wakeBlockedWaits) orvo::platform::WakeBlockedWaits();
    done_.wait_for(limit);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
  bool Finished() const { return done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

 private:
  std::atomic<int> alive_{1};
  std::future<void> done_;
};

// Polls `condition` until it holds or `timeout` passed; returns it.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = kConditionWait) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The whole body of an answered request, read the way the workers read:
// ask what is available, read that much, until nothing is.
inline std::string ReadWholeBody(CHttpFile& file) {
  std::string body;
  DWORD available = 0;
  while (file.QueryDataAvailable(&available) && available > 0) {
    std::string chunk(available, '\0');
    const UINT n = file.Read(chunk.data(), available);
    if (n == 0) break;
    body.append(chunk.data(), n);
  }
  return body;
}

}  // namespace orvo::test
