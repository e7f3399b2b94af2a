/*
 * Replaces the message box answerer with one that records each call and answers through answer_,
 * and puts a default back on destruction.
 */
#include "tests/support/message_box_recorder.h"

#include <utility>

namespace orvo::test {

MessageBoxRecorder::MessageBoxRecorder(int answer)
    : MessageBoxRecorder([answer](const orvo::ui::MessageBoxCall&) { return answer; }) {}

MessageBoxRecorder::MessageBoxRecorder(orvo::ui::MessageBoxAnswerer answer) : answer_(std::move(answer)) {
  // This captures this, so the recorder must outlive every box shown while it is installed; the
  // destructor replaces the answerer.
  orvo::ui::SetMessageBoxAnswerer([this](const orvo::ui::MessageBoxCall& call) {
    calls_.push_back(call);
    return answer_(call);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { InstallDefault(); }

void MessageBoxRecorder::InstallDefault() {
  orvo::ui::SetMessageBoxAnswerer([](const orvo::ui::MessageBoxCall& call) {
    return (call.type & 0x0F) == MB_YESNO ? IDYES : IDOK;
  });
}

}  // namespace orvo::test
