/*
 * Removes WS_HSCROLL on every WM_NCCALCSIZE, then default processing computes the frame without
 * that bar.
 */
#include "player/controls/my_list_ctrl.h"

BEGIN_MESSAGE_MAP(CMyListCtrl, CListCtrl)
  ON_MESSAGE(WM_NCCALCSIZE, &CMyListCtrl::OnNcCalcSize)
END_MESSAGE_MAP()

LRESULT CMyListCtrl::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
  ModifyListStyle(WS_HSCROLL, 0);
  return DefWindowProc(WM_NCCALCSIZE, wParam, lParam);
}
