// What the main dialog's two pages share: the page size and the camera list
// they are given before their windows exist, and the keys they swallow (the
// main dialog swallows them too).
#pragma once

#include "platform/ui/dialog.h"
#include "player/core/camera_record.h"

// Enter or Esc going down: the keys the dialog manager would take for OK
// and Cancel, which close a dialog. The player's windows consume them.
inline bool IsDialogCloseKey(const MSG& msg) {
  constexpr WPARAM kReturn = 0x0D;
  constexpr WPARAM kEscape = 0x1B;
  return msg.message == WM_KEYDOWN && (msg.wParam == kReturn || msg.wParam == kEscape);
}

class CPlayerPage : public CDialog {
 public:
  CPlayerPage(UINT templateId, CWnd* owner) : CDialog(templateId, owner) {}

  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  // The main dialog's list; the page reads it and never owns it.
  CameraListHead* m_ppCameraList = nullptr;

  // Enter and Esc are consumed before the dialog manager sees them, so that
  // no key closes a page.
  BOOL PreTranslateMessage(MSG* msg) override { return IsDialogCloseKey(*msg) || CDialog::PreTranslateMessage(msg); }
};
