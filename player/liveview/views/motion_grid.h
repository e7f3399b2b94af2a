// The motion-setup grid of a live view: twelve cells, four across and three
// down, one bit each in the first two bytes of a motion-area record (low
// byte first, bit k is column k mod 4, row k / 4). A record is the channel's
// 150-byte slice of the view's motion-area mask, or the bytes that follow
// the APP1 marker in the camera's JPEG.
#pragma once

#include "platform/base/wintypes.h"

constexpr int kMotionGridColumns = 4;
constexpr int kMotionGridRows = 3;
constexpr int kMotionAreaSliceBytes = 150;  // one channel's part of the mask
constexpr int kMotionHeaderBytes = 148;     // read after the JPEG's APP1 marker

// The kMotionHeaderBytes after the first FF E1 in `jpeg`; null when there is
// none or fewer bytes follow it.
const BYTE* FindMotionHeader(const BYTE* jpeg, int length);

// The cell (0 to 11) under a point of an area of `width` x `height`; -1
// outside it.
int MotionCellAt(CPoint point, int width, int height);

bool IsMotionCellSet(const BYTE* record, int cell);
void SetMotionCell(BYTE* record, int cell, bool on);
