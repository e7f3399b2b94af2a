// The views' icons from the program's artwork.
#pragma once

#include "platform/base/wintypes.h"

// A bitmap of the artwork with its size (null when the program has none).
struct ViewIcon {
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
};

// Bitmap `id` of the program's resources with its size; an empty icon when
// the program has no such bitmap (the view then draws none).
ViewIcon LoadViewIcon(UINT id);
void FreeViewIcon(ViewIcon& icon);
