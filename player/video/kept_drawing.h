// A drawing made once and blended over picture after picture: the overlay
// texts, labels and icons that stay the same while the video under them
// changes. It is drawn twice, over black and over white, and a pixel of it
// over any picture is the one over black plus the picture's share of their
// difference, per colour channel. That reproduces (within a level of
// rounding per drawing step) whatever mixes its colour with the picture by
// a weight per channel, step after step: anti-aliased text with its
// shadow, text the engine draws with coverage per colour channel, icons
// copied without their key colour. One layer with a single alpha per pixel
// does not: its text came out a shade apart from text drawn in place.
//
// Not thread-safe: each owner uses its own under its drawing lock.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ui/gdi/dc.h"

class KeptDrawing {
 public:
  // Rows [top, bottom) that a drawing may draw into.
  struct Rows {
    int top, bottom;
  };

  // Draws `paint` over black and over white into pictures of width x
  // height, whose rows outside `rows` are neither filled nor searched; keeps
  // the runs of rows it drew into, each as narrow as its pixels.
  void Make(int width, int height, std::initializer_list<Rows> rows, const std::function<void(CDC&)>& paint);
  // Blends the drawing over `target` moved by `offset`, clipped to it.
  void BlendOver(QImage& target, QPoint offset = QPoint()) const;

 private:
  // Rows of pixels drawn, in the byte order of the target's pixels: over
  // black, and the difference over white less that (the picture's share,
  // of 255), per byte. An untouched pixel is black with a share of 255, a
  // pixel drawn whole its colour with a share of 0, so one formula without
  // a branch blends every pixel of the band.
  struct Band {
    QPoint at;
    int width, height;
    std::vector<uint8_t> low, share;
  };
  // The band `area` of the drawing over black (`low`) and over white.
  static Band Kept(const QImage& low, const QImage& high, const QRect& area);

  std::vector<Band> bands_;
};
