// Window calls of the dialogs that the layer's window class leaves out: a
// drag that moves the top-level window (what WM_NCLBUTTONDOWN with
// HTCAPTION does), a layered window's opacity, and the cue banner of an
// edit field.
#pragma once

#include "platform/base/wintypes.h"

class CEdit;

constexpr DWORD LWA_COLORKEY = 0x1;
constexpr DWORD LWA_ALPHA = 0x2;
constexpr UINT WM_MOVING = 0x0216;

// Lets the window system move the top-level window of `hwnd` with the
// pointer, as a press on its caption would. False when the platform cannot.
BOOL BeginWindowDrag(HWND hwnd);
// LWA_ALPHA: the whole window at `alpha` (0-255). The colour key is not
// offered (FALSE).
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
// The grey hint an empty edit field shows (EM_SETCUEBANNER).
BOOL SetCueBanner(CEdit* edit, LPCWSTR text);
