// The UI thread's posted queue at its bound, for tests of what the layer
// does when its own posts are refused.
#pragma once

#include "peers/wait_bound.h"
#include "platform/ui/window/wnd.h"

namespace orvo::test {

// A hidden window that fills the posted queue with messages to itself
// when it is made, until a post fails with ERROR_NOT_ENOUGH_QUOTA. Kept
// full, each of its messages the UI thread takes posts one more, so the
// queue is full whenever the UI thread is between two messages (a timer,
// an input event). Its messages cost nothing to take.
class FullPostedQueue : public CWnd {
 public:
  explicit FullPostedQueue(bool keepFull);
  ~FullPostedQueue() override;
  // Ends the refilling.
  void Stop() { keepFull_ = false; }
  // Stops refilling and runs the UI loop until every message it posted
  // has been taken (false when `timeout` passed first).
  bool WaitUntilTaken(std::chrono::milliseconds timeout = kConditionWait);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Post();

  bool keepFull_;
  int queued_ = 0;
};

}  // namespace orvo::test
