// A modeless page holding one control that destroys itself, and deletes
// itself once its window is gone, when the control reports `closeOn` (a
// WM_NOTIFY code or a WM_COMMAND notification code; a test may change it
// after creating the control): the control's own object goes with it in
// the middle of its notification.
#pragma once

#include "platform/ui/controls/control_messages.h"
#include "rigs/test_window.h"

namespace orvo::test {

template <class Control>
class ClosingPage : public TestWindow {
 public:
  explicit ClosingPage(UINT code) : closeOn(code) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const bool closing = (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == closeOn) ||
                         (message == WM_COMMAND && HIWORD(wParam) == closeOn);
    if (closing) {
      DestroyWindow();
      return 0;
    }
    return TestWindow::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override { delete this; }

  Control control;
  UINT closeOn;
};

}  // namespace orvo::test
