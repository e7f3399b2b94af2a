/*
 * Draws a static control itself. A WM_PAINT goes to Paint, which either copies the held bitmap
 * (SS_BITMAP) or fills the background and draws the window text in font_. SetWindowText,
 * WM_SETTEXT and SetBitmap each invalidate the control so the next paint shows the change.
 * STM_SETIMAGE and STM_GETIMAGE read and write the same bitmap_ field.
 */
#include "platform/ui/controls/text_static.h"

#include "platform/ui/controls/control_paint.h"
#include "platform/ui/gdi/window_backdrop.h"
#include "platform/ui/gdi/window_dc.h"

CTextStatic::~CTextStatic() {
  if (m_hWnd) DestroyWindow();
  // The bitmap still held at destruction belongs to the control; one handed back by SetBitmap
  // belongs to the caller.
  if (bitmap_) DeleteObject(bitmap_);
}

void CTextStatic::SetWindowText(LPCWSTR text) {
  // The window keeps the text; the control draws it, so it paints again.
  CWnd::SetWindowText(text);
  Invalidate(FALSE);
}

HBITMAP CTextStatic::SetBitmap(HBITMAP bitmap) {
  const HBITMAP previous = bitmap_;
  bitmap_ = bitmap;
  Invalidate(FALSE);
  return previous;
}

void CTextStatic::Paint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if ((GetStyle() & SS_TYPEMASK) == SS_BITMAP) {
    if (!bitmap_) {
      // SS_BITMAP with no bitmap yet shows what lies behind the control instead of leaving the
      // area unpainted.
      orvo::gdi::CopyBackdrop(m_hWnd, client, &dc);
      return;
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    const HBITMAP old = memory.SelectObject(bitmap_);
    // Copied from the bitmap's top-left at the client's size, cropped and never scaled.
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // Restores the DC's previous bitmap so bitmap_ is not left selected in the memory DC.
    memory.SelectObject(old);
    return;
  }
  orvo::ui::PaintControlBackground(this, dc, client);
  if (font_.GetSafeHandle()) dc.SelectObject(&font_);
  CString text;
  GetWindowText(text);
  UINT format = DT_WORDBREAK | DT_NOPREFIX;
  const DWORD kind = GetStyle() & SS_TYPEMASK;
  if (kind == SS_CENTER) format |= DT_CENTER;
  if (kind == SS_RIGHT) format |= DT_RIGHT;
  dc.DrawText(text, &client, format);
}

LRESULT CTextStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Font messages are answered first and keep their font in font_, which Paint selects.
  if (LRESULT font = 0; orvo::ui::DrawnControlFontMessage(this, font_, message, wParam, lParam, &font)) return font;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = CStatic::DefWindowProc(message, wParam, lParam);
      Invalidate(FALSE);
      return result;
    }
    case STM_SETIMAGE:
      // Only image type 0 is taken; any other type returns 0 and leaves the bitmap as it was.
      return wParam == 0 ? reinterpret_cast<LRESULT>(SetBitmap(reinterpret_cast<HBITMAP>(lParam))) : 0;
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(bitmap_);
    default:
      return CStatic::DefWindowProc(message, wParam, lParam);
  }
}
