// CTextStatic: a static control that draws itself: its text (SS_LEFT,
// SS_CENTER, SS_RIGHT) in the font WM_SETFONT gave it and in the colours of
// the parent's answer to WM_CTLCOLORSTATIC, or with SS_BITMAP the picture
// STM_SETIMAGE gave it, at its own size from the top-left corner.
#pragma once

#include "platform/ui/controls/static_control.h"
#include "platform/ui/gdi/gdi_objects.h"

constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;

class CTextStatic : public CStatic {
 public:
  ~CTextStatic() override;
  // Sets the text and repaints the control with it.
  void SetWindowText(LPCWSTR text);
  // The picture shown (SS_BITMAP); the control keeps it until replaced and
  // returns the previous one, which the caller then owns.
  HBITMAP SetBitmap(HBITMAP bitmap);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();

  HBITMAP bitmap_ = nullptr;
  CFont font_;
};
