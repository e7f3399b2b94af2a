/*
 * Sends a control's notifications to its parent window, either as WM_COMMAND codes or as WM_NOTIFY
 * records that are reflected to the control first.
 */
#include "platform/ui/controls/control_messages.h"

#include "platform/ui/window/wnd.h"

namespace orvo::ui {

void NotifyParentCommand(HWND control, UINT code) {
  CWnd* wnd = CWnd::FromHandle(control);
  CWnd* parent = wnd ? wnd->GetParent() : nullptr;
  if (!parent) return;
  // The control's id goes in the low word and the notification code in the high word.
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(wnd->GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR* header) {
  CWnd* wnd = CWnd::FromHandle(control);
  CWnd* parent = wnd ? wnd->GetParent() : nullptr;
  if (!parent || !header) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(wnd->GetDlgCtrlID());
  const HWND parentHwnd = parent->GetSafeHwnd();
  if (const LRESULT reflected = wnd->SendMessage(OCM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header))) {
    return reflected;
  }
  // The reflected handler may have destroyed the parent, so it is looked up again by its saved
  // handle.
  parent = IsWindow(parentHwnd) ? CWnd::FromHandle(parentHwnd) : nullptr;
  if (!parent) return 0;
  return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
}

}  // namespace orvo::ui
