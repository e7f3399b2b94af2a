// The views' icons from the program's artwork.
#pragma once

#include "player/liveview/views/liveview_wnd.h"

// Bitmap `id` of the program's resources with its size; an empty icon when
// the program has no such bitmap (the view then draws none).
ViewIcon LoadViewIcon(UINT id);
void FreeViewIcon(ViewIcon& icon);
