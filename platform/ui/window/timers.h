// Window timers. SetTimer and KillTimer may be called from any thread and
// take effect when they return (a locked table); WM_TIMER is delivered on
// the UI thread through the same dispatch path as queued messages. The
// same id restarts the countdown; timers die with their window; killing a
// timer that does not exist is harmless. Re-arming a running timer from a
// worker costs a lock, no call into the UI thread.
#pragma once

#include <optional>

#include "platform/base/wintypes.h"

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void* unusedProc = nullptr);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace orvo::ui {

// Test seams: the period of a set timer, and firing a set timer at once
// (UI thread), so that no test waits out a long timer. FireTimer refuses
// (false, nothing delivered) a timer that is not set.
std::optional<UINT> TimerPeriod(HWND hwnd, UINT_PTR id);
bool FireTimer(HWND hwnd, UINT_PTR id);

}  // namespace orvo::ui
