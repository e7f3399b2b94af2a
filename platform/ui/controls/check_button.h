// Check boxes and radio buttons: CButton windows with BS_AUTOCHECKBOX,
// BS_AUTORADIOBUTTON (optionally BS_PUSHLIKE, drawn as a push button that
// stays down while checked) or BS_GROUPBOX. A click on an automatic one
// changes its check before the parent hears BN_CLICKED; an automatic radio
// button clears the other automatic radio buttons of its parent. Text is
// drawn in the colour and background mode of the parent's answer to
// WM_CTLCOLORSTATIC (a null brush answer: nothing behind the text).
#pragma once

#include "platform/ui/controls/button_control.h"

constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD BS_FLAT = 0x8000;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr LRESULT BST_UNCHECKED = 0x0000;
constexpr LRESULT BST_CHECKED = 0x0001;

class CCheckButton : public CButton {
 public:
  int GetCheck() const;
  void SetCheck(int check);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PaintCheck();
  DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }

  int check_ = 0;
  CFont font_;
};
