/*
 * On each mouse move over the trackbar, its position, if it is 1 to 7, picks the tooltip's speed
 * text, and any other position keeps the last text. The tooltip's text and background are then
 * updated, and the move is relayed to the tooltip window once it exists.
 */
#include "player/controls/custom_slider_ctrl.h"

namespace {

// Playback speeds of the positions 1 to 7.
constexpr const wchar_t* kSpeedTexts[] = {L"x 1/8", L"x 1/4", L"x 1/2", L"x 1", L"x 2", L"x 4", L"x 8"};

}  // namespace

BEGIN_MESSAGE_MAP(CCustomSliderCtrl, CSliderCtrl)
  ON_MESSAGE(WM_MOUSEMOVE, &CCustomSliderCtrl::OnMouseMove)
END_MESSAGE_MAP()

CCustomSliderCtrl::CCustomSliderCtrl() = default;

CCustomSliderCtrl::~CCustomSliderCtrl() { m_ToolTip.DestroyWindow(); }

LRESULT CCustomSliderCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const auto position = static_cast<int>(SendMessage(TBM_GETPOS));
  // Index is position minus 1: position 4 shows "x 1".
  if (position >= 1 && position <= 7) m_strTipText = kSpeedTexts[position - 1];
  m_ToolTip.UpdateTipText(m_strTipText.GetString(), this, 0);
  m_ToolTip.SetTipBkColor(RGB(255, 255, 255));
  if (m_ToolTip.GetSafeHwnd()) {
    MSG msg{m_hWnd, WM_MOUSEMOVE, wParam, lParam};
    m_ToolTip.RelayEvent(&msg);
  }
  return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}
