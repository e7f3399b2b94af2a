// The seven tile layouts of the live page: how many cells each shows and
// where cell i sits in an area of a given size. Cells are one pixel apart.
#pragma once

#include "platform/base/wintypes.h"

constexpr int kLayoutModeCount = 7;

// Cells shown in layout mode 1 to 7 (1, 4, 6, 9, 10, 13, 16); any other
// mode shows 1.
int TilesForMode(int mode);

// Cell `index`'s rectangle (left, top, right, bottom) in an area of
// `width` by `height`; FALSE for a mode outside 1 to 7.
BOOL TileRectInArea(int mode, int index, int width, int height, RECT* rect);

// The layout mode that shows `cameras` cameras: 1 for one, the smallest
// layout that holds them up to 16, and 16 tiles for none or more than 16.
int LayoutModeForCameraCount(int cameras);
