// Motion areas and the motion map of the overlay.
#include <cmath>

#include "player/video/overlay_drawing.h"

// The mask is read as 16 bits, bit n%8 of byte n/8 marking cell n, laid four cells to a row. Cells
// are placed from the DC's origin, so `rect` gives only their size. The previous brush, pen and
// mix mode are put back at the end.
void DrawMotionAreas(const uint8_t* mask, CDC& dc, const RECT& rect) {
  if (!mask) return;
  CBrush blue(RGB(0, 0, 255));
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush* previousBrush = dc.SelectObject(&blue);
  CPen* previousPen = dc.SelectObject(&black);
  const int previousMode = dc.GetROP2();
  // A third of the height per row: rows 0 to 2 cover the picture and the
  // cells 12 to 15 fall below it.
  const int cellWidth = (rect.right - rect.left) / 4;
  const int cellHeight = (rect.bottom - rect.top) / 3;
  for (int n = 0; n < 16; ++n) {
    const uint8_t bits = mask[n / 8];
    // Example: n = 9 reads bit 1 of mask[1] and gives column 1 and row 2, so that cell starts at
    // (cellWidth, 2 * cellHeight).
    if (bits == 0 || !(bits & (1 << (n % 8)))) continue;
    const int x0 = (n % 4) * cellWidth;
    const int y0 = (n / 4) * cellHeight;
    const int x1 = x0 + cellWidth;
    const int y1 = y0 + cellHeight;
    // Merging ORs the blue brush into the picture, which tints it, but it also leaves the black
    // border invisible. The outline is therefore drawn again with the copy mix so it shows solid
    // black.
    dc.SetROP2(R2_MERGEPEN);
    dc.Rectangle(x0, y0, x1, y1);
    dc.SetROP2(R2_COPYPEN);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y0);
    dc.LineTo(x1, y1);
    dc.LineTo(x0, y1);
    dc.LineTo(x0, y0);
  }
  dc.SetROP2(previousMode);
  dc.SelectObject(previousPen);
  dc.SelectObject(previousBrush);
}

// Bit j of word i marks the cell in column j and row i. Each bottom and right edge is rounded up,
// so neighbouring cells overlap rather than leave gaps. Example: a height of 100 gives h ≈ 4.17,
// so row 1 runs from 4 to 9 and row 2 starts at 8.
void DrawMotionMap(CDC& dc, const uint32_t* map, const RECT& rect) {
  if (!map) return;
  CBrush red(RGB(255, 0, 0));
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush* previousBrush = dc.SelectObject(&red);
  CPen* previousPen = dc.SelectObject(&black);
  const int previousMode = dc.GetROP2();
  const double h = (rect.bottom - rect.top) / 24.0;
  const double w = (rect.right - rect.left) / 32.0;
  for (int i = 0; i < 24; ++i) {
    for (int j = 0; j < 32; ++j) {
      if (!(map[i] & (1u << j))) continue;
      const int top = static_cast<int>(i * h);
      const int bottom = static_cast<int>(std::ceil(h + top));
      const int left = static_cast<int>(j * w);
      const int right = static_cast<int>(std::ceil(w + left));
      // OR with red sets the red channel to 255, then AND with red clears green and blue, leaving
      // pure red. The black border ORs to no change and ANDs to black.
      dc.SetROP2(R2_MERGEPEN);
      dc.Rectangle(left, top, right, bottom);
      dc.SetROP2(R2_MASKPEN);
      dc.Rectangle(left, top, right, bottom);
    }
  }
  dc.SetROP2(previousMode);
  dc.SelectObject(previousPen);
  dc.SelectObject(previousBrush);
}
