// The views' icons from the program's artwork.
#pragma once

#include "platform/base/wintypes.h"

class CDC;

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
// Draws the icon at (x, y) with white as the transparent colour; nothing
// without a bitmap.
void DrawViewIcon(CDC* dc, const ViewIcon& icon, int x, int y);
