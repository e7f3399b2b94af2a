// CHoverButton: the picture button of both programs. One bitmap holds three
// images side by side (normal, pressed, hover); the hover image shows once
// the pointer has rested 100 ms on the button, the pressed one while the
// mouse button is held on it or while it is latched. A button may carry its
// own tooltip, fed with the mouse messages that pass the message loop.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/button_control.h"
#include "platform/ui/controls/tooltip_control.h"

class CHoverButton : public CBitmapButton {
 public:
  CHoverButton();
  ~CHoverButton() override;

  BOOL LoadStateBitmap(UINT bitmapId);
  void SetToolTipText(CString text);
  void SetPressed(BOOL pressed);
  void EnsureToolTip();
  void UpdateToolTipText(LPCWSTR text, BOOL activate);
  void SetToolTipTextById(UINT stringId, BOOL activate);
  void EnableToolTip(BOOL activate);

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  // The tooltip, for the layer's tests; no window until first needed.
  CToolTipCtrl& ToolTip() { return m_ToolTip; }

 protected:
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnMouseHover(WPARAM, LPARAM);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Relay(const MSG& msg);

  bool m_bHover = false;
  int m_nStateWidth = 0;
  int m_nStateHeight = 0;
  CBitmap m_StateStrip;
  bool m_bTracking = false;
  bool m_bPressed = false;
  CToolTipCtrl m_ToolTip;
};
