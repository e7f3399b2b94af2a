// Window messages: the standard message numbers the programs use, and the
// thread-safe functions that deliver messages to windows.
//
// Rules:
// - PostMessageW never blocks, from any thread; one queue keeps every
//   thread's posts in order. A posted message whose window is gone when it
//   arrives is dropped; a message that hands over heap memory must
//   therefore be sent, or posted with a disposer.
// - SendMessageW on the window's own (UI) thread calls the handler directly.
//   From another thread it blocks until the UI thread handled it, and returns
//   at once, "not delivered", when the window is destroyed first or the UI
//   loop has ended, and within about 100 ms of the sending thread's alive
//   flag being cleared while the UI thread has not begun to serve it (a
//   message being served is waited for: its handler may still read what
//   lParam points to). SendMessageDelivered tells the two apart.
#pragma once

#include <functional>

#include "platform/base/wintypes.h"

// WM_CLOSE and WM_COPYDATA, the messages the programs send each other
// across processes, sit in platform/base/wintypes.h.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;
// wParam TRUE: the program ends now (its session or display ended, or it
// was asked to stop); the handler does what must not be lost, without
// asking anything.
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
// Hit-test code of WM_NCLBUTTONDOWN: the caption (drags the window).
constexpr WPARAM HTCAPTION = 2;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_USER = 0x0400;

// WM_GETDLGCODE: a control that wants every key, Enter and Esc included,
// keeps them from the dialog manager.
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;

constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The UI thread's posted-message queue. PeekMessageW looks for the first
// message of `hwnd` (null: any window) whose number is in [first, last]
// (0, 0: any), and removes it with PM_REMOVE; other messages keep their
// places. A message taken out is the caller's to pass to DispatchMessageW,
// which calls the window procedure (no pre-translation). UI thread only.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
LRESULT DispatchMessageW(const MSG* msg);
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hwnd);
// The parent of a child window; null for top-level windows. Any thread.
HWND GetParent(HWND hwnd);

namespace orvo::ui {

// Like SendMessageW, but tells whether the message reached the window's
// handler. When it returns false, nothing handled the message and the
// sender still owns whatever it meant to hand over.
bool SendMessageDelivered(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);

// PostMessageW for a message that hands over memory: `disposer` runs when
// the message is dropped (its window destroyed first, the loop ended),
// never after the handler got it. False when nothing was queued (the
// window is gone, or the queue holds its most, 10,000 messages: last error
// ERROR_NOT_ENOUGH_QUOTA); the caller still owns everything then.
bool PostMessageWithDisposer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::function<void()> disposer);

// True on the thread that runs the UI loop.
bool IsUiThread();

}  // namespace orvo::ui
