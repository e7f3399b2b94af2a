// The loading popup's animated picture: a GIF89a made by the program's own
// encoder at first use (a ring of dots whose bright dot turns), so the
// picture control reads the same kind of data a designer's file would be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::devmgr {

struct GifPicture {
  int width = 0;
  int height = 0;
  // Palette indexes, row by row, one vector per frame (each the whole
  // picture).
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::uint8_t> palette;  // r, g, b per entry; 2 to 256 entries, a power of two
  int delay = 10;                     // hundredths of a second
  int disposal = 1;
  int transparentIndex = -1;
};

// Encodes `picture` as an animated GIF89a (looping), every frame a full
// image with its graphic control extension.
std::vector<std::uint8_t> EncodeGif(const GifPicture& picture);

// The bytes of GIF resource `id` (309: the loading animation); null for
// other ids.
const std::vector<std::uint8_t>* FindGifResource(unsigned id);

}  // namespace orvo::devmgr
