// One JPEG decoded into 24-bit B, G, R rows of a 4-byte aligned stride.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 decoded, 0 failed. Writes the picture's width and height once the
// header is read. Each row starts at a multiple of (width x 3 + 3) & ~3
// bytes; the bytes behind a row's pixels are left as they were. Fails,
// writing no pixel, when stride x height exceeds `capacity` (the size of
// `output` in bytes): cameras send pictures larger than callers expect.
int DecodeJpegToBgr(const uint8_t* data, int size, uint8_t* output, size_t capacity, int* width, int* height);
