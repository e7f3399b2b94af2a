/*
 * Covers a screen rectangle with an empty dialog that paints nothing. OnInitDialog sizes the
 * dialog and tells the target view the dialog's window and rectangle, after which the view draws
 * into it.
 */
#include "player/liveview/views/full_dlg.h"

#include "platform/ui/gdi/monitors.h"
#include "platform/ui/window/message_map.h"
#include "platform/ui/window/messages.h"
#include "player/core/player_messages.h"
#include "player/resources/resource.h"

BEGIN_MESSAGE_MAP(CFullDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CFullDlg::CFullDlg(int left, int top, int right, int bottom)
    : CDialog(IDD_FULL_DIALOG), rect_{left, top, right, bottom} {}

BOOL CFullDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A 0×0 rectangle, as from CFullDlg(0, 0, 0, 0), becomes the primary screen.
  if (rect_.right == rect_.left && rect_.bottom == rect_.top)
    rect_ = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  MoveWindow(rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, TRUE);
  if (m_hTargetWnd) {
    RECT rect = rect_;  // valid only during the call
    // SendMessage returns only after the view has handled the message, so a stack copy is enough.
    SendMessageW(m_hTargetWnd, WM_ENTER_FULLSCREEN, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                 reinterpret_cast<LPARAM>(&rect));
  }
  return TRUE;
}

// The view presents its pictures here; the dialog draws nothing.
void CFullDlg::OnPaint() {}
