#include "player/video/overlay_label_cache.h"

#include <algorithm>

#include "player/video/overlay_drawing.h"

const OverlayLabelCache::Stamp& OverlayLabelCache::Find(const wchar_t* text, UINT alignment, COLORREF color) {
  key_.clear();
  key_.push_back(static_cast<wchar_t>(alignment));
  key_.push_back(static_cast<wchar_t>(color));
  key_.append(text);
  const auto kept = stamps_.find(key_);
  if (kept != stamps_.end()) {
    uses_.splice(uses_.begin(), uses_, kept->second.use);
    return kept->second;
  }
  if (stamps_.size() >= kCapacity) {
    stamps_.erase(uses_.back());
    uses_.pop_back();
  }
  if (!font_.GetSafeHandle()) CreateAnalyticsLabelFont(font_);
  CDC measure;
  measure.SelectObject(&font_);
  const CSize extent = measure.GetTextExtent(CString(text));
  // Room on every side of the anchor for any alignment, the glyphs'
  // overhang and the shadow; the drawing keeps only what was drawn.
  const int cx = std::max<int>(extent.cx, 0), cy = std::max<int>(extent.cy, 1);
  const POINT anchor{cx + cy, 2 * cy};
  uses_.push_front(key_);
  Stamp& stamp = stamps_[key_];
  stamp.anchor = anchor;
  stamp.use = uses_.begin();
  stamp.drawing.Make(2 * (cx + cy) + 2, 4 * cy + 2, {{0, 4 * cy + 2}}, [&](CDC& layer) {
    layer.SelectObject(&font_);
    layer.SetTextAlign(alignment);
    DrawShadowedText(layer, text, anchor.x, anchor.y, color);
  });
  return stamp;
}

void OverlayLabelCache::Draw(CDC& dc, const wchar_t* text, int x, int y, UINT alignment, COLORREF color) {
  QImage* target = dc.Target();
  // Blended in the picture's own pixels: a DC that moves its origin draws
  // in place.
  POINT origin{0, 0};
  dc.LPtoDP(&origin);
  if (!target || origin.x != 0 || origin.y != 0) {
    DrawShadowedLabel(dc, text, x, y, alignment, color);
    return;
  }
  const Stamp& stamp = Find(text, alignment, color);
  stamp.drawing.BlendOver(*target, QPoint(x - stamp.anchor.x, y - stamp.anchor.y));
}
