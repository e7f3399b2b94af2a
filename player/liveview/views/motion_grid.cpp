/*
 * Maps points of the motion-setup area to grid cells, reads and sets a cell's bit in a motion-area
 * record, and finds that record after a JPEG's APP1 marker.
 */
#include "player/liveview/views/motion_grid.h"

const BYTE* FindMotionHeader(const BYTE* jpeg, int length) {
  if (!jpeg) return nullptr;
  for (int i = 0; i + 1 < length; ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xE1) continue;
    return length - (i + 2) >= kMotionHeaderBytes ? jpeg + i + 2 : nullptr;
  }
  return nullptr;
}

int MotionCellAt(CPoint point, int width, int height) {
  if (width <= 0 || height <= 0 || point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return -1;
  // Row and column are scaled separately with integer division, e.g. width 400, height 300, point
  // (250,120): row 120*3/300 = 1, column 250*4/400 = 2, cell 1*4+2 = 6.
  return point.y * kMotionGridRows / height * kMotionGridColumns + point.x * kMotionGridColumns / width;
}

bool IsMotionCellSet(const BYTE* record, int cell) { return (record[cell / 8] >> (cell % 8)) & 1; }

void SetMotionCell(BYTE* record, int cell, bool on) {
  const BYTE bit = static_cast<BYTE>(1u << (cell % 8));
  if (on)
    record[cell / 8] |= bit;
  else
    record[cell / 8] &= static_cast<BYTE>(~bit);
}
