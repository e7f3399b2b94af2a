// Drawing on the simulator's pictures (planar YUV 4:2:0, limited range):
// filled boxes and text in a small built-in bitmap font, so every picture
// can say which camera it is and what time it shows without a font file.
#pragma once

#include <cstdint>
#include <string>

struct AVFrame;

namespace sim {

struct Yuv {
  uint8_t y = 16, u = 128, v = 128;
};

// Y, U and V of an RGB colour (BT.601, limited range).
Yuv ToYuv(uint8_t red, uint8_t green, uint8_t blue);

// Fills the rectangle (clipped to the picture).
void FillBox(AVFrame* frame, int x, int y, int width, int height, Yuv colour);

// The size of `text` drawn with pixels `scale` times the font's (5 x 7
// glyphs, one column between letters); lower case is drawn as upper case.
int TextWidth(const std::string& text, int scale);
inline int TextHeight(int scale) { return 7 * scale; }

// Draws `text` in `ink` on a box of `paper` with a margin of `scale` pixels
// around it; (x, y) is the box's top left corner. Returns the box's width.
int DrawLabel(AVFrame* frame, int x, int y, const std::string& text, int scale, Yuv ink, Yuv paper);

// The text scale that suits a picture of that height (1 for tiny ones).
inline int TextScaleFor(int pictureHeight) { return pictureHeight >= 240 ? pictureHeight / 120 : 1; }
// A larger one, for what must stay legible with the picture shown small.
inline int LabelScaleFor(int pictureHeight) { return pictureHeight >= 144 ? pictureHeight / 72 : 1; }

}  // namespace sim

namespace sim {

// "2026-12-14 08:02:13" for UTC seconds `time`, in local time.
std::string DateTimeText(int64_t time);

}  // namespace sim
