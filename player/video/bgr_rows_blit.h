#pragma once

#include <cstdint>

class CDC;

// Copies a picture of top-down BGR rows (each padded to four bytes),
// as the JPEG decoder leaves it, into a colour DC at its logical origin,
// clipped to the DC's picture: each pixel converted once, straight into
// the DC's 32-bit picture.
void BlitBgrRows(CDC* dc, const uint8_t* rows, int width, int height);
