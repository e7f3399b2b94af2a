// How the export dialog draws: its background picture, and white text on
// dark panels for the start time, the percentage and the status.
#include "player/playback/make_avi_dlg.h"

#include "platform/ui/gdi/window_dc.h"
#include "player/resources/resource.h"

// Draws only the background picture, at its own size from the top-left corner and without
// stretching; when the bitmap cannot be loaded or measured, nothing is painted. The memory DC gets
// its previous bitmap back before both go out of scope, because a bitmap still selected into a DC
// cannot be deleted.
void CMakeAviDlg::OnPaint() {
  CPaintDC dc(this);
  CBitmap background;
  BITMAP size{};
  if (!background.LoadBitmap(IDB_EXPORT_BACKGROUND) || !background.GetBitmap(&size)) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&background);
  dc.BitBlt(0, 0, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

void CMakeAviDlg::DrawShadowText(CDC* dc, CPoint point, const CString& text) {
  CFont font;
  font.CreateFont(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  CFont* previousFont = dc->SelectObject(&font);
  // Each previous setting is kept and put back at the end, so the caller's DC leaves unchanged.
  // White is drawn last so that it lies on top, and the black copy shows as a shadow one pixel
  // right and below.
  const int previousMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF previousColor = dc->SetTextColor(RGB(0, 0, 0));
  dc->TextOut(point.x + 3, point.y + 1, text);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->TextOut(point.x + 2, point.y, text);
  dc->SetTextColor(previousColor);
  dc->SetBkMode(previousMode);
  dc->SelectObject(previousFont);
}

namespace {

int ControlId(LPARAM control) {
  // lParam of a control-colour message is the control's window handle; 0 (no window) matches no
  // control id, so the default colours stay.
  const CWnd* wnd = CWnd::FromHandle(reinterpret_cast<HWND>(control));
  return wnd ? wnd->GetDlgCtrlID() : 0;
}

// White text over `brush`.
LRESULT WhiteTextOver(WPARAM hdc, const CBrush& brush) {
  // The returned brush handle is what Windows paints the control's background with; transparent
  // mode keeps the text from filling its own box over that brush.
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(hdc))) {
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
  }
  return reinterpret_cast<LRESULT>(brush.GetSafeHandle());
}

}  // namespace

// Controls not named here keep the standard colours (answer 0).
LRESULT CMakeAviDlg::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
  const int id = ControlId(lParam);
  if (id != IDC_EXPORT_STATUS && id != IDC_EXPORT_PERCENT && id != IDC_EXPORT_PROGRESS) return 0;
  return WhiteTextOver(wParam, panelBrush_);
}

LRESULT CMakeAviDlg::OnCtlColorEdit(WPARAM wParam, LPARAM lParam) {
  // Only the start-time edit gets the dark brush; other edits answer 0.
  if (ControlId(lParam) != IDC_EXPORT_START_TEXT) return 0;
  return WhiteTextOver(wParam, editBrush_);
}
