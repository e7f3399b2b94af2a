// The font of the device manager's windows: 17 pixels, normal weight,
// "Meiryo UI" for the language code "jp", else "맑은 고딕"; and handing it
// to every child control.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/window/wnd.h"

namespace orvo::devmgr {

void CreateDialogFont(CFont& font, const CString& languageCode);
// WM_SETFONT (redraw) to every child of `window`.
void SendFontToChildren(CWnd* window, CFont& font);

}  // namespace orvo::devmgr
