// Window timers. SetTimer may be called from any thread (it is carried out
// on the UI thread); the same id restarts the countdown; timers die with
// their window. WM_TIMER arrives as a queued message.
#pragma once

#include <optional>

#include "platform/base/wintypes.h"

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void* unusedProc = nullptr);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace orvo::ui {

// Test seams (UI thread): the period of a running timer, and firing one at
// once, so that no test waits out a long timer.
std::optional<UINT> TimerPeriod(HWND hwnd, UINT_PTR id);
void FireTimer(HWND hwnd, UINT_PTR id);
// Layer-internal: stops every timer of a window being destroyed.
void KillAllTimers(HWND hwnd);

}  // namespace orvo::ui
