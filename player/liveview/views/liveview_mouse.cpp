// Mouse input of a live view goes to its cell: each message is sent to
// the parent with the cursor position's address and the message's key
// flags, adjusted so that the cell sees which button acted.
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/menu.h"
#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd.h"

void CLiveviewWnd::ForwardMouse(UINT message, UINT flags, CPoint point) {
  CWnd* parent = GetParent();
  if (!parent) return;
  POINT position = point;
  ::SendMessageW(parent->GetSafeHwnd(), message, flags, reinterpret_cast<LPARAM>(&position));
}

void CLiveviewWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (EditsMotionCells()) {
    ChangeMotionCell(point, true);
    return;
  }
  ForwardMouse(WM_VIEW_LBUTTONDOWN, flags & ~(MK_RBUTTON | MK_MBUTTON), point);
}

void CLiveviewWnd::OnRButtonDown(UINT flags, CPoint point) {
  if (EditsMotionCells()) {
    ChangeMotionCell(point, false);
    return;
  }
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

void CLiveviewWnd::ShowContextMenu(CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_LIVEVIEW_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  popup->CheckMenuItem(ID_DISPLAY_FRAME_RATE, MF_BYCOMMAND | (IsOption(OPTION_FRAME_RATE) ? MF_CHECKED : MF_UNCHECKED));
  TrackViewMenu(*popup, point);
}

void CLiveviewWnd::TrackViewMenu(CMenu& popup, CPoint point) {
  const CPoint screen = orvo::ui::ClientToScreenPoint(this, point);
  // The chosen command arrives later as WM_COMMAND; the view may be gone
  // when the menu returns, so nothing follows here.
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}
