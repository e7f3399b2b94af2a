// The lines the layer writes while a CapturedLines lives, from any thread:
// workers write them under the capture's lock, and a test reads a copy.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"

namespace orvo::test {

class CapturedLines {
 public:
  CapturedLines() {
    orvo::platform::SetDebugOutputSink([this](const std::wstring& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~CapturedLines() { orvo::platform::SetDebugOutputSink(nullptr); }
  CapturedLines(const CapturedLines&) = delete;
  CapturedLines& operator=(const CapturedLines&) = delete;

  std::vector<std::wstring> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::wstring> lines_;
};

}  // namespace orvo::test
