// The programs' icons by resource id, drawn once by their own artwork code
// (the handles themselves: window/icon_image.h).
#pragma once

#include "platform/base/wintypes.h"

// Icon `id` from the program's resources; null when it has none.
HICON LoadIconW(HINSTANCE module, UINT id);
