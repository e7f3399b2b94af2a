/*
 * Gives self-drawn controls their own font copy and their background. DrawnControlFontMessage
 * keeps the copy on WM_SETFONT and hands it out on WM_GETFONT. PaintControlBackground fills the
 * client area from the parent's WM_CTLCOLORSTATIC answer and leaves the DC in transparent mode, so
 * text drawn next lies over that fill.
 */
#include "platform/ui/controls/control_paint.h"

#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/window_backdrop.h"
#include "platform/ui/window/messages.h"

namespace orvo::ui {

void CopyFontFromHandle(HFONT font, CFont& into) {
  into.DeleteObject();
  if (!font) return;
  const QFont& f = font->font;
  // Pixel sizes are kept as they are; point sizes turn into pixels at 96 per inch, so 12pt gives
  // -16.
  const int height = f.pixelSize() > 0 ? -f.pixelSize() : -(f.pointSize() * 96 / 72);
  // Everything the font was made with comes back: its exact weight (a
  // semi-bold one stays 600), strike-out, and its pitch and family.
  BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // Fixed pitch wins over a serif hint.
  if (f.fixedPitch()) {
    pitchAndFamily = FIXED_PITCH | FF_MODERN;
  } else if (f.styleHint() == QFont::Serif) {
    pitchAndFamily = DEFAULT_PITCH | FF_ROMAN;
  }
  into.CreateFont(height, 0, 0, 0, f.weight(), f.italic() ? 1 : 0, f.underline() ? 1 : 0, f.strikeOut() ? 1 : 0,
                  DEFAULT_CHARSET, 0, 0, 0, pitchAndFamily, f.family().toStdWString().c_str());
}

bool DrawnControlFontMessage(CWnd* control, CFont& font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(font.GetSafeHandle());
    return true;
  }
  if (message != WM_SETFONT) return false;
  CopyFontFromHandle(reinterpret_cast<HFONT>(wParam), font);
  // A non-zero lParam asks for a repaint, without erasing the background first.
  if (lParam) control->Invalidate(FALSE);
  return true;
}

void PaintControlBackground(CWnd* control, CDC& dc, const CRect& client) {
  constexpr COLORREF kDialogFace = RGB(240, 240, 240);
  // The mode is set to opaque first. A parent handler that leaves it alone and returns no brush
  // then gets the dialog face, and one that switches to TRANSPARENT gets the backdrop copied
  // instead.
  dc.SetBkMode(OPAQUE);
  dc.SetTextColor(RGB(0, 0, 0));
  HBRUSH brush = nullptr;
  if (CWnd* parent = control->GetParent()) {
    brush = reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                         reinterpret_cast<LPARAM>(control->GetSafeHwnd())));
  }
  if (brush && brush->style == BS_SOLID) {
    dc.FillSolidRect(&client, brush->color);
  } else if (!brush && dc.GetBkMode() != TRANSPARENT) {
    dc.FillSolidRect(&client, kDialogFace);
  } else {
    orvo::gdi::CopyBackdrop(control->GetSafeHwnd(), client, &dc);
  }
  dc.SetBkMode(TRANSPARENT);
}

}  // namespace orvo::ui
