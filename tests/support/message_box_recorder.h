// Records message boxes instead of showing them, answering with a chosen
// button.
#pragma once

#include <vector>

#include "platform/ui/message_box.h"

namespace orvo::test {

class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK);
  // Answers with what `answer` returns; it may run the UI loop first, as a
  // shown box's own loop does while the operator reads it.
  explicit MessageBoxRecorder(orvo::ui::MessageBoxAnswerer answer);
  ~MessageBoxRecorder();
  const std::vector<orvo::ui::MessageBoxCall>& calls() const { return calls_; }
  // Every test program starts with an answerer that says OK.
  static void InstallDefault();

 private:
  orvo::ui::MessageBoxAnswerer answer_;
  std::vector<orvo::ui::MessageBoxCall> calls_;
};

}  // namespace orvo::test
