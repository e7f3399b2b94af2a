// The window-thread rule, checked: windows, window timers' delivery, paint
// DCs and surface sizes belong to the window (UI) thread. In debug and test
// builds an entry point of that kind called from another thread stops the
// program with a message naming it; release builds leave the check out.
#pragma once

namespace orvo::ui {

#ifdef NDEBUG
inline constexpr bool kThreadChecks = false;
#else
inline constexpr bool kThreadChecks = true;
#endif

// Writes "thread rule broken: <what>" to standard error and aborts.
[[noreturn]] void ThreadRuleBroken(const char* what);

// Stops the program (when checks are on) unless called on the window
// thread; `entry` names the entry point ("CWnd::ShowWindow"). Without an
// application object there is no window thread and nothing to check.
void CheckWindowThread(const char* entry);

}  // namespace orvo::ui
