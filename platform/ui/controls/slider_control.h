// CSliderCtrl: a trackbar hosting a Qt slider. Moving it sends WM_HSCROLL
// (or WM_VSCROLL for TBS_VERT) to the parent with the trackbar's handle.
#pragma once

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/hosted_widget.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/window/wnd.h"

class QSlider;

constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_VERT = 0x0002;

constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;

constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_ENDTRACK = 8;

class CSliderCtrl : public CWnd {
 public:
  CSliderCtrl();
  ~CSliderCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetPos() const;
  void SetPos(int position);
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  orvo::ui::LiveWidget<QSlider> slider_{this};
  orvo::ui::HostedWidget host_;
};
