// The one path every queued and input message takes to its window.
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/wnd.h"

BOOL CWnd::WalkPreTranslate(MSG* msg) {
  // By handle: a PreTranslateMessage may destroy (and delete) its window,
  // so the parent is read from the registry before the call.
  for (HWND hwnd = msg->hwnd; hwnd;) {
    CWnd* wnd = orvo::ui::LookupWindow(hwnd);
    if (!wnd) return FALSE;
    const HWND parent = orvo::ui::ParentOf(hwnd);
    if (wnd->PreTranslateMessage(msg)) return TRUE;
    hwnd = parent;
  }
  return FALSE;
}

namespace orvo::ui {

bool DispatchInput(const MSG& msg) {
  MSG copy = msg;
  if (CWnd::WalkPreTranslate(&copy)) return true;
  LRESULT ignored = 0;
  CallWindowProcedure(copy, &ignored);
  return false;
}

bool CallWindowProcedure(const MSG& msg, LRESULT* result) {
  CWnd* target = LookupWindow(msg.hwnd);
  if (!target) return false;
  *result = target->WindowProc(msg.message, msg.wParam, msg.lParam);
  return true;
}

}  // namespace orvo::ui
