#include "platform/ui/controls/static_control.h"

#include <QWidget>

#include "platform/ui/gdi/window_dc.h"

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(L"Static", text, style | WS_CHILD, rect, parent, id);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without SS_NOTIFY a static is transparent to the mouse: presses, moves
  // and releases over it reach the window beneath (its parent).
  if (message == WM_CREATE && widget()) widget()->setAttribute(Qt::WA_TransparentForMouseEvents, !(GetStyle() & SS_NOTIFY));
  if (message == WM_PAINT && (GetStyle() & SS_TYPEMASK) == SS_BLACKRECT) {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    return 0;
  }
  if (message == WM_LBUTTONDOWN && (GetStyle() & SS_NOTIFY)) orvo::ui::NotifyParentCommand(m_hWnd, STN_CLICKED);
  return CWnd::DefWindowProc(message, wParam, lParam);
}
