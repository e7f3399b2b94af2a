// The empty borderless modal dialog over a screen area in which one video
// view is shown full screen.
#pragma once

#include "platform/ui/dialog.h"

class CFullDlg : public CDialog {
 public:
  // The screen rectangle to cover; an empty one (0 wide and 0 high) means
  // the primary screen.
  CFullDlg(int left, int top, int right, int bottom);

  // The view told with WM_ENTER_FULLSCREEN where to present its pictures;
  // null: nobody is told.
  HWND m_hTargetWnd = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  RECT rect_;
};
