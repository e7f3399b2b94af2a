// Keyboard focus, mouse capture and mouse tracking (UI thread).
//
// Input reaches windows as messages: keys as WM_KEYDOWN/WM_KEYUP with
// virtual keys (virtual_keys.h) and WM_CHAR with the typed text (the input
// method's text included); mouse buttons as the left, right, middle or
// extra button's own messages with MK_* flags and client coordinates;
// double-clicks only for classes with CS_DBLCLKS (others get a second
// press); the wheel as WM_MOUSEWHEEL with screen coordinates. Every input
// message passes the PreTranslateMessage chain (target, then its parents)
// first; a top-level dialog's turns Enter into IDOK and Esc into IDCANCEL.
#pragma once

#include "platform/base/wintypes.h"

// The window that receives keys: it gets WM_SETFOCUS, the previous one
// WM_KILLFOCUS. Returns the previous focus window. A click on a window with
// WS_TABSTOP focuses it first.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// While a window holds the capture, every mouse message goes to it in its
// own client coordinates (negative when the pointer is left of or above
// it). Changing or releasing the capture sends WM_CAPTURECHANGED to the
// window that loses it.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Mouse tracking: WM_MOUSELEAVE once the pointer leaves the window (at
// once when it is not over it), WM_MOUSEHOVER once it rested dwHoverTime ms
// in it. Each request is answered once; ask again to be told again. FALSE
// (ERROR_NOT_ENOUGH_QUOTA) when the leave due at once cannot be posted,
// the posted queue being full: ask again later.
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;  // 400 ms
struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);
inline BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request) { return TrackMouseEvent(request); }

namespace orvo::ui {

// The window the pointer is over, as the window system's moves and leaves
// last told: null when it is over none of this program's windows. The
// pointer over a control's hosted Qt widget is over the control.
HWND WindowUnderPointer();

}  // namespace orvo::ui
