// Writes a picture as a JPEG file (quality 85). A small writer of the
// view's own until the player's shared image helpers take its place.
#pragma once

#include <cstdint>
#include <string>

// `rgb`: `height` rows of width x 3 bytes, R G B, top row first. 1 when
// written, -1 when the file cannot be opened or the picture is empty; a
// failed write leaves no partial file.
int WriteJpegSnapshot(const std::string& path, int width, int height, const uint8_t* rgb);
