// A real layer window for tests that records the messages it receives.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "peers/wait_bound.h"
#include "platform/ui/window/wnd.h"

namespace orvo::test {

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class TestWindow : public CWnd {
 public:
  // Creates a hidden top-level window of class "OrvoTestWindow".
  TestWindow();
  // Creates a window of `className` with `style` (WS_CHILD with a parent
  // makes a child window).
  TestWindow(LPCWSTR className, DWORD style, CWnd* parent, RECT rect, UINT id = 0);
  ~TestWindow() override;

  // Called for every message the window receives (after recording it);
  // its result is the message's result. Default: 0.
  std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;

  const std::vector<ReceivedMessage>& received() const { return received_; }
  // Counts received messages of one number.
  int Count(UINT message) const;
  // Runs the UI loop until `message` was received (true) or `timeout`
  // passed (false).
  bool WaitFor(UINT message, std::chrono::milliseconds timeout = kConditionWait);
  // Shows the top-level window and runs the UI loop until the system has
  // exposed it (false when it never was). Until then Qt drops every paint
  // of the window and its children, UpdateWindow included, so a test that
  // reads what a paint drew must not race the first expose.
  bool ShowAndWaitExposed(std::chrono::milliseconds timeout = kConditionWait);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<ReceivedMessage> received_;
};

// Runs the UI loop until `done()` holds or `timeout` passed; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kConditionWait);

}  // namespace orvo::test
