/*
 * Implements the trackbar on a QSlider whose orientation follows TBS_VERT and whose range starts
 * at 0 to 100. Calls go through TBM_* messages to DefWindowProc, which reads or sets the slider.
 * Dragging is reported back to the parent as scroll messages.
 */
#include "platform/ui/controls/slider_control.h"

#include <QSlider>

CSliderCtrl::CSliderCtrl() = default;

CSliderCtrl::~CSliderCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(L"msctls_trackbar32", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  slider_ = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal);
  slider_->setRange(0, 100);
  const HWND self = m_hWnd;
  const UINT scroll = (style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  // The handlers capture only the handle and find the window again each time, sending only when
  // the lookup gives a window with a parent.
  QObject::connect(slider_, &QSlider::sliderMoved, slider_, [self, scroll](int position) {
    CWnd* wnd = CWnd::FromHandle(self);
    if (CWnd* parent = wnd ? wnd->GetParent() : nullptr)
      parent->SendMessage(scroll, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(self));
  });
  QObject::connect(slider_, &QSlider::sliderReleased, slider_, [self, scroll] {
    CWnd* wnd = CWnd::FromHandle(self);
    if (CWnd* parent = wnd ? wnd->GetParent() : nullptr)
      parent->SendMessage(scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(self));
  });
  host_.Host(this, slider_);
  return TRUE;
}

int CSliderCtrl::GetPos() const { return slider_ ? slider_->value() : 0; }

// The position travels in lParam; the redraw argument is ignored.
void CSliderCtrl::SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
  SendMessage(TBM_SETRANGE, redraw, MAKELPARAM(minimum, maximum));
}

LRESULT CSliderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT font = 0; host_.FontMessage(message, wParam, lParam, &font)) return font;
  if (!slider_) return CWnd::DefWindowProc(message, wParam, lParam);
  switch (message) {
    case TBM_GETPOS:
      return slider_->value();
    case TBM_GETRANGEMIN:
      return slider_->minimum();
    case TBM_GETRANGEMAX:
      return slider_->maximum();
    case TBM_SETPOS:
      slider_->setValue(static_cast<int>(lParam));
      return 0;
    case TBM_SETRANGE:
      // Casting to short keeps negative bounds, so -10 packed as 0xFFF6 comes back as -10.
      slider_->setRange(static_cast<short>(LOWORD(static_cast<WPARAM>(lParam))),
                        static_cast<short>(HIWORD(static_cast<WPARAM>(lParam))));
      return 0;
    default: {
      LRESULT result = 0;
      if (host_.DefaultMessage(message, wParam, lParam, &result)) return result;
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
  }
}
