// CCustomSliderCtrl: a trackbar that shows the playback speed of its
// position in a tooltip as the pointer moves over it. Its owner creates the
// trackbar and the tooltip window (the trackbar as tool, id 0); no screen
// of the player does.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/slider_control.h"
#include "platform/ui/controls/tooltip_control.h"

class CCustomSliderCtrl : public CSliderCtrl {
 public:
  CCustomSliderCtrl();
  ~CCustomSliderCtrl() override;

  // For the owner, which makes the tooltip window.
  CToolTipCtrl& ToolTip() { return m_ToolTip; }
  const CString& TipText() const { return m_strTipText; }

 protected:
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strTipText;
  CToolTipCtrl m_ToolTip;
};
