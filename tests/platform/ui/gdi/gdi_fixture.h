// A memory DC with a compatible bitmap of a given size, filled with one
// colour: the fixture of the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/gdi/dc.h"

namespace orvo::test {

struct MemoryCanvas {
  CDC dc;
  CBitmap bitmap;
  CBitmap* previous = nullptr;

  MemoryCanvas(int width, int height, COLORREF fill = RGB(0, 0, 0)) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, fill);
  }
  ~MemoryCanvas() { dc.SelectObject(previous); }

  // How many pixels of the rectangle [x0, x1) x [y0, y1) have `color`.
  int Count(COLORREF color, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += dc.GetPixel(x, y) == color ? 1 : 0;
    return n;
  }
};

}  // namespace orvo::test
