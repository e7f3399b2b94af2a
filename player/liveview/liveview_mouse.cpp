// Mouse input of a live view goes to its cell: each message is sent to
// the parent with the cursor position's address and the message's key
// flags, adjusted so that the cell sees which button acted.
#include "player/core/player_messages.h"
#include "player/liveview/liveview_wnd.h"

void CLiveviewWnd::ForwardMouse(UINT message, UINT flags, CPoint point) {
  CWnd* parent = GetParent();
  if (!parent) return;
  POINT position = point;
  ::SendMessageW(parent->GetSafeHwnd(), message, flags, reinterpret_cast<LPARAM>(&position));
}

void CLiveviewWnd::OnLButtonDown(UINT flags, CPoint point) {
  ForwardMouse(WM_VIEW_LBUTTONDOWN, flags & ~(MK_RBUTTON | MK_MBUTTON), point);
}

void CLiveviewWnd::OnRButtonDown(UINT flags, CPoint point) {
  ForwardMouse(WM_VIEW_LBUTTONDOWN, flags & ~(MK_LBUTTON | MK_MBUTTON), point);
  if (!m_motionSetup) ShowContextMenu(point);
}

void CLiveviewWnd::OnMButtonDown(UINT flags, CPoint point) {
  ForwardMouse(WM_VIEW_LBUTTONDOWN, flags & ~(MK_LBUTTON | MK_RBUTTON), point);
}

void CLiveviewWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  ForwardMouse(WM_VIEW_LBUTTONDBLCLK, flags & ~(MK_RBUTTON | MK_MBUTTON), point);
}

void CLiveviewWnd::OnRButtonDblClk(UINT flags, CPoint point) {
  ForwardMouse(WM_VIEW_LBUTTONDBLCLK, flags & ~(MK_LBUTTON | MK_MBUTTON), point);
}

void CLiveviewWnd::OnMButtonDblClk(UINT flags, CPoint point) {
  ForwardMouse(WM_VIEW_LBUTTONDBLCLK, flags & ~(MK_LBUTTON | MK_RBUTTON), point);
}

void CLiveviewWnd::OnLButtonUp(UINT flags, CPoint point) { ForwardMouse(WM_VIEW_LBUTTONUP, flags | MK_LBUTTON, point); }
void CLiveviewWnd::OnRButtonUp(UINT flags, CPoint point) { ForwardMouse(WM_VIEW_LBUTTONUP, flags | MK_RBUTTON, point); }
void CLiveviewWnd::OnMButtonUp(UINT flags, CPoint point) { ForwardMouse(WM_VIEW_LBUTTONUP, flags | MK_MBUTTON, point); }
void CLiveviewWnd::OnMouseMove(UINT flags, CPoint point) { ForwardMouse(WM_VIEW_MOUSEMOVE, flags, point); }

void CLiveviewWnd::ShowContextMenu(CPoint) {
  // The layer has no popup menu yet: its one item, "Display Frame Rate"
  // (ID_DISPLAY_FRAME_RATE, checked while option 2 is on), arrives as
  // WM_COMMAND and is handled by OnDisplayFrameRate.
}
