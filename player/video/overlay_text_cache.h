// DrawOverlayTexts for a renderer that draws the same texts over picture
// after picture: each text step, the power icons and the motion icon are
// drawn once as a KeptDrawing and then blended over every picture until a
// text, flag, font, icon or the area changes. Laying out and rasterising
// the texts for every picture cost more than the scaled picture itself at
// small tiles, and a transparent copy of each icon (a DC, a bitmap
// selection, a search for the key colour) more than blending its few
// pixels. The centred message is drawn in place, in its turn.
//
// The icons are known by their bitmap handles: the views load them once
// and never draw into them.
//
// Not thread-safe: one per renderer, used under its drawing lock.
#pragma once

#include <QImage>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/ui/gdi/dc.h"
#include "player/video/kept_drawing.h"
#include "player/video/render_overlay_state.h"

class OverlayTextCache {
 public:
  // What DrawOverlayTexts(dc, state, rect) draws (within a level or two of
  // each colour: the steps are blended rather than drawn in place).
  void Draw(CDC& dc, const RenderOverlayState& state, const RECT& rect);

 private:
  // One step's drawing and what it was drawn from.
  class Layer {
   public:
    // Blends the step over `target`; `paint` draws it again first when
    // `key` differs from the last one, within `rows` of `rect`.
    void Draw(QImage& target, const RECT& rect, const std::wstring& key, std::initializer_list<KeptDrawing::Rows> rows,
              const std::function<void(CDC&)>& paint);

   private:
    std::wstring key_;
    bool made_ = false;
    KeptDrawing drawing_;
  };

  Layer name_, powerIcons_, corners_, motionIcon_;
  std::wstring key_;  // built for each picture, its memory kept
};
