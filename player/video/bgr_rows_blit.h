#pragma once

#include <cstdint>

class CDC;

// Copies a picture of top-down BGR rows (each padded to four bytes),
// as the JPEG decoder leaves it, into a DC at its origin.
void BlitBgrRows(CDC* dc, const uint8_t* rows, int width, int height);
