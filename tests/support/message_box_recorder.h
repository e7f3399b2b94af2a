// Records message boxes instead of showing them, answering with a chosen
// button.
#pragma once

#include <vector>

#include "platform/ui/message_box.h"

namespace orvo::test {

class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK);
  ~MessageBoxRecorder();
  const std::vector<orvo::ui::MessageBoxCall>& calls() const { return calls_; }
  // Every test program starts with an answerer that says OK.
  static void InstallDefault();

 private:
  int answer_;
  std::vector<orvo::ui::MessageBoxCall> calls_;
};

}  // namespace orvo::test
