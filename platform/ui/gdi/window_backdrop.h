// What the screen shows under a child window before the window paints: a
// child keeps no background of its own, so under it lies its parent's
// picture. A control that draws with a transparent key colour (a double
// buffer that starts as "what the screen shows") reads it here.
#pragma once

#include "platform/base/wintypes.h"

class CDC;

namespace orvo::gdi {

// Copies the parent's pixels under `rect` (client coordinates of `window`)
// into the first pixels of `into`'s picture (device (0, 0), whatever its
// origins). False, with nothing copied, when the window has no
// parent with a surface.
bool CopyBackdrop(HWND window, const RECT& rect, CDC* into);

}  // namespace orvo::gdi
