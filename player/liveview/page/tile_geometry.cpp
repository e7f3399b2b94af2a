/*
 * Computes cell rectangles from one cell size per grid: the area less its one-pixel gaps, divided
 * by 2, 3 or 4. GridCell then steps one cell plus one pixel per column or row. For example, with W
 * = 641 and H = 481 in mode 2, halfW is 320 and halfH is 240, and cell 3 (column 1, row 1) spans
 * 321,241 to 641,481.
 */
#include "player/liveview/page/tile_geometry.h"

namespace {

RECT Cell(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// Cell of a grid of `columns` by `rows` cells of cw by ch.
RECT GridCell(int column, int row, int cw, int ch) { return Cell(column * (cw + 1), row * (ch + 1), cw, ch); }

}  // namespace

// Example: mode 4 gives kTiles[3] = 9. Mode 0 or 8 gives 1.
int TilesForMode(int mode) {
  static constexpr int kTiles[kLayoutModeCount] = {1, 4, 6, 9, 10, 13, 16};
  return mode >= 1 && mode <= kLayoutModeCount ? kTiles[mode - 1] : 1;
}

// The index is not checked against TilesForMode, so a larger index gives a cell past the grid; in
// mode 1, cell i lies i heights below the area. In mode 3, the large cell spans two thirds plus
// the gap between them: 2 * thirdW + 1.
BOOL TileRectInArea(int mode, int i, int W, int H, RECT* rect) {
  if (!rect) return FALSE;
  const int halfW = (W - 1) / 2, halfH = (H - 1) / 2;  // 2 x 2 grid
  const int thirdW = (W - 2) / 3, thirdH = (H - 2) / 3;  // 3 x 3 grid
  const int quarterW = (W - 3) / 4, quarterH = (H - 3) / 4;  // 4 x 4 grid
  switch (mode) {
    case 1:
      *rect = Cell(0, i * (H + 1), W, H);
      return TRUE;
    case 2:
      *rect = GridCell(i % 2, i / 2, halfW, halfH);
      return TRUE;
    case 3:
      if (i == 0)
        *rect = Cell(0, 0, 2 * thirdW + 1, 2 * thirdH + 1);
      else if (i <= 2)
        *rect = GridCell(2, i - 1, thirdW, thirdH);
      else
        *rect = GridCell((i - 3) % 3, (i - 3) / 3 + 2, thirdW, thirdH);
      return TRUE;
    case 4:
      *rect = GridCell(i % 3, i / 3, thirdW, thirdH);
      return TRUE;
    case 5:
      if (i < 2)
        *rect = GridCell(i % 2, 0, halfW, halfH);
      else
        *rect = GridCell((i - 2) % 4, (i - 2) / 4 + 2, quarterW, quarterH);
      return TRUE;
    case 6:
      if (i == 0)
        *rect = Cell(0, 0, halfW, halfH);
      else if (i <= 4)
        *rect = GridCell((i - 1) % 2 + 2, (i - 1) / 2, quarterW, quarterH);
      else
        *rect = GridCell((i - 5) % 4, (i - 5) / 4 + 2, quarterW, quarterH);
      return TRUE;
    case 7:
      *rect = GridCell(i % 4, i / 4, quarterW, quarterH);
      return TRUE;
    default:
      return FALSE;
  }
}

// Zero, negative and counts above 16 all fall through to mode 7.
int LayoutModeForCameraCount(int n) {
  if (n == 1) return 1;
  if (n >= 2 && n <= 4) return 2;
  if (n == 5 || n == 6) return 3;
  if (n >= 7 && n <= 9) return 4;
  if (n == 10) return 5;
  if (n >= 11 && n <= 13) return 6;
  return 7;
}
