// What the drawn controls share: their own copy of the font a WM_SETFONT
// gave them, so that they can select it into the DC they paint with, and
// their background as the parent's WM_CTLCOLORSTATIC answer asks.
#pragma once

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {

// Makes `into` a font like `font` (null: `into` is emptied).
void CopyFontFromHandle(HFONT font, CFont& into);
// WM_SETFONT and WM_GETFONT of a control that draws its text itself in its
// copy `font` (a redraw when WM_SETFONT asks for one); true when `message`
// was one of them, its answer in *result.
bool DrawnControlFontMessage(CWnd* control, CFont& font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Asks the parent of `control` for its colours (WM_CTLCOLORSTATIC with
// `dc`) and fills `client`: a solid brush with its colour; no brush and an
// opaque mode with the dialog face; otherwise (a null brush, or the
// transparent mode) with the parent's picture. The DC keeps the text
// colour the parent chose and draws text transparently afterwards.
void PaintControlBackground(CWnd* control, CDC& dc, const CRect& client);

}  // namespace orvo::ui
