// The pages consume Enter and Esc before the dialog manager sees them, so
// that no key closes a page.
#pragma once

#include "platform/ui/wnd.h"

inline bool IsPageKeyToSwallow(const MSG* msg) {
  constexpr WPARAM kReturn = 0x0D;
  constexpr WPARAM kEscape = 0x1B;
  return msg->message == WM_KEYDOWN && (msg->wParam == kReturn || msg->wParam == kEscape);
}
