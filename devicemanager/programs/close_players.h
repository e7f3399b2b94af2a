// Closing the players (and the other windows the device manager closes on
// sign-out) through the window registry of this user.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT CLOSE_WAIT_MS = 3000;
// How often one window is asked before it is given up.
constexpr int CLOSE_TRIES = 3;

// Sends WM_CLOSE (abort-if-hung, `timeoutMs` each) to every window of this
// user with that class and/or title, again while it still exists, at most
// `tries` times per window. A window whose process does not answer at all
// (stopped) is left one close, which it takes, when its class and title
// match, once its process goes on. Returns how many windows were not seen
// to close: those given up and those left a close.
int CloseWindowsOf(LPCWSTR className, LPCWSTR title, UINT timeoutMs = CLOSE_WAIT_MS, int tries = CLOSE_TRIES);

// Every player window ("KPX_CCTV") and every window titled "RIZ Ezizad".
void CloseRunningPlayers();
