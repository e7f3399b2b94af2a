// YV12 to packed RGB with ITU-R BT.601 studio-range coefficients in fixed
// point with 4 fraction bits (the renderer's snapshot copy).
#pragma once

#include <cstdint>

// planes: Y, V, U with their pitches. kind 3: width x 3 bytes per row, B G R
// (R G B when `rgbOrder`); kind 4: width x 4 bytes, B G R 0. Rows top-down,
// without padding.
void ConvertYv12ToRgb(uint8_t* const planes[3], const int pitches[3], int width, int height, uint8_t* out, int kind,
                      bool rgbOrder);
