// The structure of a GIF picture as the animated picture control needs it:
// the logical screen, the background colour and, per frame, its rectangle,
// delay and disposal method, and where its blocks lie. Nothing is decoded
// or drawn here.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/wintypes.h"

struct GifFrameInfo {
  int left = 0, top = 0, width = 0, height = 0;
  int delay = -1;    // hundredths of a second; -1 without a graphic control extension
  int disposal = 0;  // bits 2 to 4 of the graphic control extension's packed byte
  std::size_t begin = 0;  // its graphic control extension, or its image descriptor
  std::size_t end = 0;    // just past its image data
};

struct GifStructure {
  int screenWidth = 0, screenHeight = 0;
  COLORREF background = RGB(255, 255, 255);
  std::size_t headerEnd = 0;  // 13 header bytes and the global colour table
  std::vector<GifFrameInfo> frames;
};

// Walks the blocks of data that begins with "GIF" (any version). Extensions
// (graphic control, comment, plain text, application) and their sub-blocks
// are skipped, an image ends a frame, the trailer or any other byte ends
// the walk; a block that would run past the data ends it too. False when the
// data is not a GIF or holds no frame.
bool ReadGifStructure(const BYTE* data, std::size_t size, GifStructure& gif);

// A GIF of one frame: the header and global colour table, the frame's
// blocks and the trailer.
std::vector<BYTE> BuildSingleFrameGif(const BYTE* data, const GifStructure& gif, std::size_t frame);

// How long a frame stays: delay x 10 ms when the delay is above 4, else
// 100 ms.
int GifFrameDurationMs(int delay);
