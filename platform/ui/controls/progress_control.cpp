/*
 * Implements the progress bar on a QProgressBar that starts at 0 to 100 with no text. Each wrapper
 * sends a message, and DefWindowProc reads the bar's value once as previous, then carries out
 * range, position and step requests against the widget.
 */
#include "platform/ui/controls/progress_control.h"

#include <QProgressBar>
#include <algorithm>
#include <utility>

CProgressCtrl::CProgressCtrl() = default;

CProgressCtrl::~CProgressCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(L"msctls_progress32", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  bar_ = new QProgressBar();
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  host_.Host(this, bar_);
  return TRUE;
}

// Every change answers the position before it; positions stay in range.
LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT font = 0; host_.FontMessage(message, wParam, lParam, &font)) return font;
  if (!bar_) return CWnd::DefWindowProc(message, wParam, lParam);
  const int previous = bar_->value();
  // The position is clamped to the current range: in 0..100, a request for 150 stores 100.
  const auto set = [this, previous](int position) {
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
    return static_cast<LRESULT>(previous);
  };
  switch (message) {
    case PBM_SETRANGE: {
      // The old range is packed with the minimum in the low word and the maximum in the high word.
      const LRESULT old = MAKELPARAM(bar_->minimum(), bar_->maximum());
      bar_->setRange(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
      return old;
    }
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELPARAM(bar_->minimum(), bar_->maximum());
      bar_->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
      return old;
    }
    case PBM_SETPOS:
      return set(static_cast<int>(wParam));
    case PBM_DELTAPOS:
      // Going through INT_PTR keeps a negative delta, so -5 from 20 gives 15.
      return set(previous + static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_SETSTEP:
      // Answers the previous step.
      return std::exchange(step_, static_cast<int>(wParam));
    case PBM_STEPIT: {
      // Stepping past the end starts again from the beginning.
      int next = previous + step_;
      // Example: range 0..100, position 95 and step 10 give 105, which becomes 0 + 5 = 5.
      if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum());
      return set(next);
    }
    case PBM_GETPOS:
      return previous;
    default: {
      LRESULT result = 0;
      if (host_.DefaultMessage(message, wParam, lParam, &result)) return result;
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
  }
}
