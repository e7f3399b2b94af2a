// A control's own copy of the font a WM_SETFONT gave it, so that it can
// select it into the DC it paints with.
#pragma once

#include "platform/ui/gdi/gdi_objects.h"

namespace orvo::ui {

// Makes `into` a font like `font` (null: `into` is emptied).
void CopyFontFromHandle(HFONT font, CFont& into);

}  // namespace orvo::ui
