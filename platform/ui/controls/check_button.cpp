/*
 * Draws and drives check boxes, radio buttons, push-like buttons and group boxes, choosing the
 * look from the button kind in the style. The check state lives in check_, and BM_GETCHECK and
 * BM_SETCHECK read and write it. Pressing, capture and BN_CLICKED stay with CButton's handler. On
 * a release, this class first changes the check of an automatic button and then forwards the
 * message, so the parent sees the new state.
 */
#include "platform/ui/controls/check_button.h"

#include "platform/ui/controls/control_paint.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/window_registry.h"

namespace {

constexpr COLORREF kBoxEdge = RGB(51, 51, 51);
constexpr COLORREF kFace = RGB(225, 225, 225);
constexpr COLORREF kDownFace = RGB(196, 222, 244);
constexpr COLORREF kEdge = RGB(112, 112, 112);
constexpr int kBox = 13;

bool IsAuto(DWORD kind) { return kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON; }
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

}  // namespace

int CCheckButton::GetCheck() const { return check_; }

void CCheckButton::SetCheck(int check) {
  // An unchanged check causes no repaint.
  if (check_ == check) return;
  check_ = check;
  Invalidate(FALSE);
}

void CCheckButton::PaintCheck() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  orvo::ui::PaintControlBackground(this, dc, client);
  if (font_.GetSafeHandle()) dc.SelectObject(&font_);
  CString caption;
  GetWindowText(caption);
  const DWORD kind = Kind();
  if (kind == BS_GROUPBOX) {
    CRect frame = client;
    // The frame starts 7 pixels down, so its top line runs behind the 16-pixel caption that starts
    // 8 pixels in from the left.
    frame.top += 7;
    dc.FillSolidRect(frame.left, frame.top, frame.Width(), 1, kEdge);
    dc.FillSolidRect(frame.left, frame.bottom - 1, frame.Width(), 1, kEdge);
    dc.FillSolidRect(frame.left, frame.top, 1, frame.Height(), kEdge);
    dc.FillSolidRect(frame.right - 1, frame.top, 1, frame.Height(), kEdge);
    CRect label(client.left + 8, client.top, client.right - 8, client.top + 16);
    dc.DrawText(caption, &label, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  if (GetStyle() & BS_PUSHLIKE) {
    // A push-like button shows down while checked, and also while the mouse holds it pressed.
    const bool down = check_ != 0 || (GetState() & BST_PUSHED);
    dc.FillSolidRect(&client, kEdge);
    CRect face = client;
    face.DeflateRect(1, 1);
    dc.FillSolidRect(&face, down ? kDownFace : kFace);
    dc.DrawText(caption, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  // The 13-pixel box sits at the left edge and is centred vertically: a 21-pixel-high control puts
  // its top at 4.
  const int top = (client.Height() - kBox) / 2;
  dc.FillSolidRect(0, top, kBox, kBox, kBoxEdge);
  dc.FillSolidRect(1, top + 1, kBox - 2, kBox - 2, RGB(255, 255, 255));
  if (check_) {
    if (IsRadio(kind)) {
      // A checked radio button shows a 5×5 dot inset 4 pixels into the box.
      dc.FillSolidRect(4, top + 4, kBox - 8, kBox - 8, kBoxEdge);
    } else {
      // The tick is made of 1×2 pixel columns: three stepping down from x = 3, then five stepping
      // up from x = 6.
      for (int i = 0; i < 3; ++i) dc.FillSolidRect(3 + i, top + 6 + i, 1, 2, kBoxEdge);
      for (int i = 0; i < 5; ++i) dc.FillSolidRect(6 + i, top + 7 - i, 1, 2, kBoxEdge);
    }
  }
  CRect label(client.left + kBox + 5, client.top, client.right, client.bottom);
  dc.DrawText(caption, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT CCheckButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT font = 0; orvo::ui::DrawnControlFontMessage(this, font_, message, wParam, lParam, &font)) return font;
  switch (message) {
    case WM_PAINT:
      PaintCheck();
      return 0;
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      SetCheck(static_cast<int>(wParam));
      return 0;
    case WM_LBUTTONUP: {
      const DWORD kind = Kind();
      // A group box ignores the mouse, so it never clicks.
      if (kind == BS_GROUPBOX) return 0;
      CRect client;
      GetClientRect(&client);
      // This counts as a click only while the capture from CButton's press is still held, which is
      // checked before CButton's handler releases it, and only with the pointer inside.
      // Non-automatic kinds keep their check unchanged.
      const bool click =
          ::GetCapture() == m_hWnd && client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      if (click && IsAuto(kind)) {
        if (kind == BS_AUTORADIOBUTTON) {
          // The other automatic radio buttons of the parent are cleared.
          for (HWND sibling : orvo::ui::ChildrenOf(::GetParent(m_hWnd))) {
            // Only sibling windows that are CCheckButton objects can be cleared.
            auto* other = dynamic_cast<CCheckButton*>(CWnd::FromHandle(sibling));
            if (other && other != this && other->Kind() == BS_AUTORADIOBUTTON) other->SetCheck(0);
          }
          SetCheck(1);
        } else {
          SetCheck(check_ ? 0 : 1);
        }
      }
      // The message is forwarded after the check changes, so the parent's BN_CLICKED sees the new
      // state.
      return CButton::DefWindowProc(message, wParam, lParam);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Kind() == BS_GROUPBOX) return 0;
      // A double-click is passed on as a plain press, so a quick second click toggles again
      // instead of sending BN_DOUBLECLICKED.
      return CButton::DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
    default:
      return CButton::DefWindowProc(message, wParam, lParam);
  }
}
