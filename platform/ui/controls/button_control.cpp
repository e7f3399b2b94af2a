/*
 * Gives CButton its own mouse handling and drawing. A left press captures the mouse and shows the
 * button pushed. Moves while tracking show it pushed only when the pointer is inside. A release
 * ends tracking and sends BN_CLICKED only if the pointer is inside, and losing capture cancels
 * without a click. Painting either hands an owner-drawn button to its parent or DrawItem, or draws
 * a flat face with a one-pixel edge plus either the centred bitmap or the caption. Font messages
 * go first to a shared helper that keeps the font in captionFont_.
 */
#include "platform/ui/controls/button_control.h"

#include <algorithm>

#include "platform/ui/controls/control_paint.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/window_class.h"

namespace {

constexpr COLORREF kFace = RGB(225, 225, 225);
constexpr COLORREF kPushedFace = RGB(204, 228, 247);
constexpr COLORREF kEdge = RGB(112, 112, 112);

bool IsOwnerDraw(DWORD style) { return (style & BS_TYPEMASK) == BS_OWNERDRAW; }

}  // namespace

CButton::CButton() = default;

// The bitmap held at destruction is deleted along with the button. A bitmap replaced earlier goes
// back to SetBitmap's caller and is not deleted here.
CButton::~CButton() {
  if (m_hWnd) DestroyWindow();
  if (bitmap_) DeleteObject(bitmap_);
}

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The button class takes double-clicks: an owner-drawn button reports
  // them, the others take the second press as a press.
  static const bool registered = [] {
    WNDCLASSW info;
    info.style = CS_DBLCLKS;
    info.lpszClassName = L"Button";
    return AfxRegisterClass(&info) != FALSE;
  }();
  (void)registered;
  return CWnd::Create(L"Button", caption, style | WS_CHILD, rect, parent, id);
}

// The default draws nothing, so an owner-drawn button that no one draws stays blank.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

UINT CButton::GetState() const {
  UINT state = pushed_ ? static_cast<UINT>(BST_PUSHED) : 0;
  // The focus bit is set only while this window holds the keyboard focus.
  if (m_hWnd && ::GetFocus() == m_hWnd) state |= static_cast<UINT>(BST_FOCUS);
  return state;
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  const HBITMAP previous = bitmap_;
  bitmap_ = bitmap;
  Invalidate(FALSE);
  return previous;
}

void CButton::SetPushed(bool pushed) {
  // An unchanged state causes no repaint, so mouse moves that stay inside or outside do not redraw
  // the button.
  if (pushed_ == pushed) return;
  pushed_ = pushed;
  Invalidate(FALSE);
}

void CButton::Paint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (IsOwnerDraw(GetStyle())) {
    // The fields are: button type, control id, item 0, draw-entire action, no state yet (the flags
    // are added below), this window, the paint DC and the client area.
    DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID()), 0, ODA_DRAWENTIRE, 0, m_hWnd,
                        dc.GetSafeHdc(), client, 0};
    if (pushed_) item.itemState |= ODS_SELECTED;
    if (GetState() & BST_FOCUS) item.itemState |= ODS_FOCUS;
    if (GetStyle() & WS_DISABLED) item.itemState |= ODS_DISABLED;
    CWnd* parent = GetParent();
    // Without a parent, or when the parent answers 0, the button's own DrawItem draws it.
    if (!parent || parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()),
                                       reinterpret_cast<LPARAM>(&item)) == 0) {
      DrawItem(&item);
    }
    return;
  }
  // The whole client area is filled with the edge colour and then the face one pixel inside it,
  // which leaves a one-pixel border.
  dc.FillSolidRect(&client, kEdge);
  CRect face = client;
  face.DeflateRect(1, 1);
  dc.FillSolidRect(&face, pushed_ ? kPushedFace : kFace);
  if (bitmap_) {
    BITMAP info;
    GetObject(bitmap_, sizeof(info), &info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    const HBITMAP old = memory.SelectObject(bitmap_);
    // The bitmap is centred. A 75×23 client with a 16×16 bitmap puts it at (29, 3), and a larger
    // bitmap gets negative offsets and is clipped.
    dc.BitBlt((client.Width() - info.bmWidth) / 2, (client.Height() - info.bmHeight) / 2, info.bmWidth,
              info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return;
  }
  CString caption;
  GetWindowText(caption);
  // Without a WM_SETFONT font, the DC's own font is used.
  if (captionFont_.GetSafeHandle()) dc.SelectObject(&captionFont_);
  DrawCaption(&dc, face, caption);
}

void CButton::DrawCaption(CDC* dc, const CRect& face, const CString& caption) {
  CRect area = face;
  dc->SetBkMode(TRANSPARENT);
  if (GetStyle() & BS_MULTILINE) {
    // Wrapped at the face's width; the lines centred as one block.
    CRect needed = face;
    // DT_CALCRECT only measures the wrapped text. The top then moves down by half the spare
    // height: a 40-pixel face with 14 pixels of text starts 13 pixels lower. Text taller than the
    // face starts at the top.
    dc->DrawText(caption, &needed, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    area.top += std::max(0, (face.Height() - needed.Height()) / 2);
    dc->DrawText(caption, &area, DT_CENTER | DT_WORDBREAK);
    return;
  }
  dc->DrawText(caption, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT font = 0; orvo::ui::DrawnControlFontMessage(this, captionFont_, message, wParam, lParam, &font))
    return font;
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  CRect client;
  GetClientRect(&client);
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    // On a button that is not owner-drawn, a double-click falls through and counts as a press, so
    // a fast second click still clicks.
    case WM_LBUTTONDBLCLK:
      if (IsOwnerDraw(GetStyle())) {
        orvo::ui::NotifyParentCommand(m_hWnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      tracking_ = true;
      ::SetCapture(m_hWnd);
      SetPushed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) SetPushed(client.PtInRect(point) != 0);
      return 0;
    case WM_LBUTTONUP: {
      const bool click = tracking_ && client.PtInRect(point);
      tracking_ = false;
      // Capture is released only if this window still holds it.
      if (::GetCapture() == m_hWnd) ReleaseCapture();
      SetPushed(false);
      if (click) orvo::ui::NotifyParentCommand(m_hWnd, BN_CLICKED);
      return 0;
    }
    // When capture is taken away mid-press, the press is cancelled and no BN_CLICKED is sent.
    case WM_CAPTURECHANGED:
      tracking_ = false;
      SetPushed(false);
      return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>(GetState());
    case BM_SETIMAGE:
      // Only IMAGE_BITMAP is accepted; the answer is the previous bitmap.
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(SetBitmap(reinterpret_cast<HBITMAP>(lParam))) : 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
