/*
 * Draws one third of a horizontal image strip, choosing pressed over hover over normal. The first
 * mouse move asks TrackMouseEvent for WM_MOUSEHOVER after 100 ms and for WM_MOUSELEAVE; the leave
 * clears both flags so the next move asks again. The tooltip is made on first need and fed mouse
 * messages from PreTranslateMessage and OnMouseMove.
 */
#include "common/hover_button.h"

#include "platform/base/diagnostics.h"
#include "platform/base/resources.h"
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/gdi/bitmap_resources.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/window/input.h"

namespace {
constexpr DWORD kHoverTime = 100;
}

BEGIN_MESSAGE_MAP(CHoverButton, CBitmapButton)
  ON_MESSAGE(WM_MOUSEMOVE, &CHoverButton::OnMouseMove)
  ON_MESSAGE(WM_MOUSEHOVER, &CHoverButton::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CHoverButton::OnMouseLeave)
END_MESSAGE_MAP()

CHoverButton::CHoverButton() = default;

CHoverButton::~CHoverButton() {
  // The tooltip window goes first: it is a window of its own, not a child.
  m_ToolTip.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CHoverButton::LoadStateBitmap(UINT bitmapId) {
  // The grey shades of the artwork would take the system's 3-D colours.
  CBitmap strip;
  // Loaded into a local bitmap first, so a failed load leaves m_StateStrip alone.
  if (!strip.Attach(LoadImageW(AfxGetResourceHandle(), bitmapId, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS))) {
    // Nothing changes: the button keeps its size and its previous images.
    CString line;
    line.Format(L"no bitmap %u", bitmapId);
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"CHoverButton", line.GetString());
    return FALSE;
  }
  m_StateStrip.DeleteObject();
  m_StateStrip.Attach(strip.Detach());
  BITMAP info;
  m_StateStrip.GetBitmap(&info);
  // A 90 x 30 strip gives three 30 x 30 images and a button of that size.
  m_nStateWidth = info.bmWidth / 3;
  m_nStateHeight = info.bmHeight;
  orvo::ui::ResizeInPlace(this, m_nStateWidth, m_nStateHeight);
  return TRUE;
}

// The pages call this again each time they arrange their controls: the
// tooltip made the first time stays, and its tool takes the new text.
void CHoverButton::SetToolTipText(CString text) {
  if (m_ToolTip.GetSafeHwnd()) {
    if (m_ToolTip.GetToolCount() == 0) m_ToolTip.AddTool(this, text.GetString());
    m_ToolTip.UpdateTipText(text.GetString(), this);
    m_ToolTip.Activate(TRUE);
    return;
  }
  // TTS_ALWAYSTIP shows the tip even while the window is inactive.
  if (!m_ToolTip.Create(this, TTS_ALWAYSTIP)) return;
  if (!m_ToolTip.AddTool(this, text.GetString())) return;
  m_ToolTip.Activate(TRUE);
}

void CHoverButton::SetPressed(BOOL pressed) {
  m_bPressed = pressed != FALSE;
  Invalidate(FALSE);
}

void CHoverButton::EnsureToolTip() {
  if (m_ToolTip.GetSafeHwnd()) return;
  // Created inactive, so messages can be relayed before any text is set.
  m_ToolTip.Create(this, 0);
  m_ToolTip.Activate(FALSE);
}

void CHoverButton::UpdateToolTipText(LPCWSTR text, BOOL activate) {
  if (!text) return;
  EnsureToolTip();
  CRect client;
  GetClientRect(&client);
  // The tool covers the client area under id 1, the id UpdateTipText then uses.
  if (m_ToolTip.GetToolCount() == 0) m_ToolTip.AddTool(this, text, &client, 1);
  m_ToolTip.UpdateTipText(text, this, 1);
  m_ToolTip.Activate(activate);
}

void CHoverButton::SetToolTipTextById(UINT stringId, BOOL activate) {
  wchar_t buffer[512];
  if (LoadStringW(AfxGetResourceHandle(), stringId, buffer, static_cast<int>(std::size(buffer))) <= 0) return;
  std::wstring text(buffer);
  // Only the text before the first newline becomes the tip.
  text = text.substr(0, text.find(L'\n'));
  if (!text.empty()) UpdateToolTipText(text.c_str(), activate);
}

void CHoverButton::EnableToolTip(BOOL activate) {
  if (m_ToolTip.GetSafeHwnd() && m_ToolTip.GetToolCount() > 0) m_ToolTip.Activate(activate);
}

void CHoverButton::Relay(const MSG& msg) {
  MSG copy = msg;
  m_ToolTip.RelayEvent(&copy);
}

BOOL CHoverButton::PreTranslateMessage(MSG* msg) {
  // Presses and releases are not relayed; every other message is, after the tooltip is made.
  if (msg->message != WM_LBUTTONDOWN && msg->message != WM_LBUTTONUP) {
    EnsureToolTip();
    Relay(*msg);
  }
  return CBitmapButton::PreTranslateMessage(msg);
}

void CHoverButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(&m_StateStrip);
  int x = 0;
  // With 30-pixel images, pressed copies from x 30, hover from x 60, normal from 0.
  if (m_bPressed || (drawItem->itemState & ODS_SELECTED)) {
    x = m_nStateWidth;
  } else if (m_bHover) {
    x = 2 * m_nStateWidth;
  }
  dc->BitBlt(0, 0, m_nStateWidth, m_nStateHeight, &memory, x, 0, SRCCOPY);
  // The previous bitmap goes back before DeleteDC, so the strip is not left selected in a deleted
  // context.
  if (old) memory.SelectObject(old);
  memory.DeleteDC();
}

LRESULT CHoverButton::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, kHoverTime};
    // Requested once per entry; OnMouseLeave clears the flag.
    m_bTracking = _TrackMouseEvent(&request) != FALSE;
  }
  if (m_ToolTip.GetSafeHwnd()) Relay(MSG{m_hWnd, WM_MOUSEMOVE, wParam, lParam});
  return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CHoverButton::OnMouseHover(WPARAM, LPARAM) {
  m_bHover = true;
  // FALSE skips erasing, since DrawItem paints the image area itself.
  Invalidate(FALSE);
  return 0;
}

LRESULT CHoverButton::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = false;
  m_bHover = false;
  Invalidate(FALSE);
  return 0;
}
