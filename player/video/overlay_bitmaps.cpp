// Bitmaps and the translucent box of the overlay.
#include "player/video/overlay_drawing.h"

// Selects the bitmap into a memory DC matching dc, copies it unscaled, skipping pixels of the key
// colour, then selects the previous bitmap back so the bitmap is not left in that DC.
void DrawTransparentBitmap(CDC& dc, int x, int y, HBITMAP bitmap, int width, int height, COLORREF transparent) {
  if (!bitmap) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  const HBITMAP previous = memory.SelectObject(bitmap);
  dc.TransparentBlt(x, y, width, height, &memory, 0, 0, width, height, transparent);
  memory.SelectObject(previous);
}

void DrawTranslucentBox(CDC& dc, int left, int top, int right, int bottom) {
  const int width = right - left;
  const int height = bottom - top;
  if (width <= 0 || height <= 0) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap black;
  // Constant alpha 80 with no per-pixel alpha darkens every pixel alike: a channel of 255 becomes
  // about 175.
  black.CreateCompatibleBitmap(&dc, width, height);
  CBitmap* previous = memory.SelectObject(&black);
  memory.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.SourceConstantAlpha = 80;
  blend.AlphaFormat = 0;
  dc.AlphaBlend(left, top, width, height, &memory, 0, 0, width, height, blend);
  memory.SelectObject(previous);
}

void DrawSelectionFrame(CDC& dc, int width, int height) {
  CPen red(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* previousPen = dc.SelectObject(&red);
  // No brush, so the frame leaves the picture inside it unfilled.
  CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(1, 1, width, height);
  dc.SelectObject(previousBrush);
  dc.SelectObject(previousPen);
}
