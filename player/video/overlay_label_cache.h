// The analytics labels (the distances over the object boxes, the counting
// line's "In" and "Out") for a renderer that draws them over picture after
// picture: each label, its shadow and its colour, is drawn once as a
// KeptDrawing and then blended where the picture wants it. Laying out and
// rasterising two texts per label, with a painter set up for each, cost
// the live page more than all its other overlays together; the boxes move,
// but the few texts they carry repeat.
//
// The labels come from camera data (distances, counts), so at most
// kCapacity are kept, the one used longest ago making room.
//
// Not thread-safe: one per renderer, used under its drawing lock.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "player/video/kept_drawing.h"

class OverlayLabelCache {
 public:
  static constexpr std::size_t kCapacity = 64;

  // What DrawShadowedLabel(dc, text, x, y, alignment, color) draws (within
  // a level or two of each colour).
  void Draw(CDC& dc, const wchar_t* text, int x, int y, UINT alignment, COLORREF color);
  std::size_t Size() const { return stamps_.size(); }

 private:
  struct Stamp {
    KeptDrawing drawing;
    POINT anchor;  // where (x, y) falls in the drawing
    std::list<std::wstring>::iterator use;
  };
  const Stamp& Find(const wchar_t* text, UINT alignment, COLORREF color);

  CFont font_;
  std::unordered_map<std::wstring, Stamp> stamps_;
  std::list<std::wstring> uses_;  // the most recently used first
  std::wstring key_;              // built for each label, its memory kept
};
