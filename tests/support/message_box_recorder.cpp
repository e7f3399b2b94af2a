#include "tests/support/message_box_recorder.h"

namespace orvo::test {

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer_(answer) {
  orvo::ui::SetMessageBoxAnswerer([this](const orvo::ui::MessageBoxCall& call) {
    calls_.push_back(call);
    return answer_;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { InstallDefault(); }

void MessageBoxRecorder::InstallDefault() {
  orvo::ui::SetMessageBoxAnswerer([](const orvo::ui::MessageBoxCall& call) {
    return (call.type & 0x0F) == MB_YESNO ? IDYES : IDOK;
  });
}

}  // namespace orvo::test
