// In-memory bitmap files and row alignment for the views' snapshots.
#pragma once

#include <cstdint>

constexpr int kBmpHeaderBytes = 54;

// A heap block of 54 + width x height x bytesPerPixel bytes: the file and
// information headers of a top-down bitmap, the pixels left as allocated.
// Null when no memory is available. Free it with delete[].
uint8_t* CreateBmpImage(int height, int width, int bytesPerPixel);

// A new buffer of stride x rows bytes, stride = ((width x 24 + 31) / 32) x
// 4, with each packed source row of width x 3 bytes at the start of its
// row; the stride is written to `stride`. Null (stride untouched) for a
// null source or no memory. Free it with delete[].
uint8_t* CopyRowsAligned(const uint8_t* source, int width, int rows, int* stride);
