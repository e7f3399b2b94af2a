// A connected socket pair whose far end sends given bytes one at a time,
// each only after the previous one was read, and then closes: the harshest
// segmentation a reader can meet. For tests of stream parsers.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace orvo::test {

class ByteTrickle {
 public:
  // `closeAtEnd` false keeps the far end open after the last byte.
  explicit ByteTrickle(std::string bytes, bool closeAtEnd = true);
  ~ByteTrickle();
  ByteTrickle(const ByteTrickle&) = delete;
  ByteTrickle& operator=(const ByteTrickle&) = delete;

  // The near end; the caller owns it from here (e.g. a StreamSocket).
  int TakeReaderDescriptor();

 private:
  int reader_ = -1;
  int writer_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace orvo::test
