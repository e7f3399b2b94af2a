// Messages, styles and records shared by the layer's controls: owner
// drawing, notifications with NMHDR, colour requests and dialog codes.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/window/messages.h"

class CDC;

constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;

// Static control styles and notifications.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr UINT STN_CLICKED = 0;

// Button styles, messages and states.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_BITMAP = 0x0080;
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_MULTILINE = 0x2000;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETIMAGE = 0x00F7;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// Owner drawing.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  UINT_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The header of every WM_NOTIFY.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

// A notification reflected back to the control that sent it.
constexpr UINT OCM_NOTIFY = 0x2000 + WM_NOTIFY;

namespace orvo::ui {

// Sends WM_COMMAND (id, code) with the control's handle to its parent.
void NotifyParentCommand(HWND control, UINT code);
// Sends WM_NOTIFY with `header` (its window and id filled in from the
// control) to the control's parent, and returns the parent's answer. The
// control sees it first, reflected as OCM_NOTIFY: a non-zero answer there
// keeps it from the parent and is the answer.
LRESULT NotifyParent(HWND control, NMHDR* header);

}  // namespace orvo::ui
