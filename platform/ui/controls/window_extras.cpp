/*
 * Maps three Win32 window calls onto Qt: a system move of the top-level window, whole-window
 * opacity, and an edit field's placeholder text. Each returns FALSE when the window or edit, or
 * its Qt widget, is missing.
 */
#include "platform/ui/controls/window_extras.h"

#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include "platform/ui/controls/edit_control.h"
#include "platform/ui/window/window_registry.h"

BOOL BeginWindowDrag(HWND hwnd) {
  CWnd* top = CWnd::FromHandle(orvo::ui::TopLevelOf(hwnd));
  QWidget* widget = top ? top->widget() : nullptr;
  QWindow* window = widget ? widget->windowHandle() : nullptr;
  return window && window->startSystemMove() ? TRUE : FALSE;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF, BYTE alpha, DWORD flags) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!wnd || !wnd->widget() || !(flags & LWA_ALPHA) || (flags & LWA_COLORKEY)) return FALSE;
  // An alpha of 128 gives an opacity of 128/255, about 0.50.
  wnd->widget()->setWindowOpacity(alpha / 255.0);
  return TRUE;
}

BOOL SetCueBanner(CEdit* edit, LPCWSTR text) {
  if (!edit || !edit->lineEdit()) return FALSE;
  edit->lineEdit()->setPlaceholderText(QString::fromWCharArray(text ? text : L""));
  return TRUE;
}
