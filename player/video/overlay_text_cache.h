// DrawOverlayTexts for a renderer that draws the same texts over picture
// after picture: each text step is drawn once into a transparent layer and
// then blended over every picture until a text, flag, font or the area
// changes. Laying out and rasterising the texts for every picture cost
// more than the scaled picture itself at small tiles; blending the few
// rows the texts cover costs little. The icons and the centred message
// are drawn as DrawOverlayTexts draws them, in its order.
//
// Not thread-safe: one per renderer, used under its drawing lock.
#pragma once

#include <QImage>
#include <QPoint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ui/gdi/dc.h"
#include "player/video/render_overlay_state.h"

class OverlayTextCache {
 public:
  // Rows [top, bottom) that a text step may draw into.
  struct Rows {
    int top, bottom;
  };

  // What DrawOverlayTexts(dc, state, rect) draws (within a level or two of
  // each colour: the texts are blended rather than drawn in place).
  void Draw(CDC& dc, const RenderOverlayState& state, const RECT& rect);

 private:
  // One step's pixels: the bands of rows it drew into, drawn over black
  // and over white.
  class Layer {
   public:
    // Blends the layer over `target`; `paint` draws it again first when
    // `key` differs from the last one, within `rows` of `rect`.
    void Draw(QImage& target, const RECT& rect, const std::wstring& key, std::initializer_list<Rows> rows,
              const std::function<void(CDC&)>& paint);

   private:
    void Make(const RECT& rect, std::initializer_list<Rows> rows, const std::function<void(CDC&)>& paint);
    struct Band {
      QPoint at;
      QImage low, high;
    };
    std::wstring key_;
    bool made_ = false;
    std::vector<Band> bands_;
  };

  Layer name_, corners_;
  std::wstring key_;  // built for each picture, its memory kept
};
