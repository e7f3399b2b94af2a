#include "player/video/overlay_label_cache.h"

#include <algorithm>

#include "platform/ui/gdi/gdi_objects.h"
#include "player/video/overlay_drawing.h"

namespace {

// The label drawn around `anchor` in a picture with room on every side of
// it for any alignment, the glyphs' overhang and the shadow; the drawing
// keeps only what was drawn.
void MakeStamp(KeptDrawing& drawing, POINT& anchor, const wchar_t* text, UINT alignment, COLORREF color) {
  CFont font;
  CreateAnalyticsLabelFont(font);
  CDC measure;
  measure.SelectObject(&font);
  const CSize extent = measure.GetTextExtent(CString(text));
  const int cx = std::max<int>(extent.cx, 0), cy = std::max<int>(extent.cy, 1);
  anchor = POINT{cx + cy, 2 * cy};
  drawing.Make(2 * (cx + cy) + 2, 4 * cy + 2, {{0, 4 * cy + 2}}, [&](CDC& layer) {
    layer.SelectObject(&font);
    layer.SetTextAlign(alignment);
    DrawShadowedText(layer, text, anchor.x, anchor.y, color);
  });
}

}  // namespace

OverlayLabelCache& OverlayLabelCache::Shared() {
  static OverlayLabelCache shared;
  return shared;
}

std::size_t OverlayLabelCache::Size() const {
  orvo::platform::MutexLock lock(lock_);
  return stamps_.size();
}

std::shared_ptr<const OverlayLabelCache::Stamp> OverlayLabelCache::Find(std::wstring_view key) {
  orvo::platform::MutexLock lock(lock_);
  const auto kept = stamps_.find(key);
  if (kept == stamps_.end()) return nullptr;
  uses_.splice(uses_.begin(), uses_, kept->second.use);
  return kept->second.stamp;
}

void OverlayLabelCache::Keep(std::wstring_view key, std::shared_ptr<const Stamp> stamp) {
  orvo::platform::MutexLock lock(lock_);
  if (stamps_.find(key) != stamps_.end()) return;  // another drawing made it meanwhile
  if (stamps_.size() >= kCapacity) {
    stamps_.erase(uses_.back());
    uses_.pop_back();
  }
  uses_.emplace_front(key);
  stamps_.emplace(uses_.front(), Entry{std::move(stamp), uses_.begin()});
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
  // The key: alignment, colour and text, in memory the thread keeps (no
  // allocation for the labels of every picture).
  thread_local std::wstring key;
  key.assign({static_cast<wchar_t>(alignment), static_cast<wchar_t>(color)});
  key.append(text);
  std::shared_ptr<const Stamp> stamp = Find(key);
  if (!stamp) {
    auto made = std::make_shared<Stamp>();
    MakeStamp(made->drawing, made->anchor, text, alignment, color);
    stamp = made;
    Keep(key, std::move(made));
  }
  stamp->drawing.BlendOver(*target, QPoint(x - stamp->anchor.x, y - stamp->anchor.y));
}
