// The analytics labels (the distances over the object boxes, the counting
// line's "In" and "Out") for renderers that draw them over picture after
// picture: each label, its shadow and its colour, is drawn once as a
// KeptDrawing and then blended where a picture wants it. Laying out and
// rasterising two texts per label, with a painter set up for each, cost
// the live page more than all its other overlays together; the boxes move,
// but the few texts they carry repeat, from one camera to the next too.
// The renderers share one (Shared()): a live view makes a new renderer with
// every key frame's parameter sets, and its labels would go with it.
//
// The labels come from camera data (distances, counts), so at most
// kCapacity are kept, the one used longest ago making room.
//
// Thread contract: Draw is called from any renderer's drawing, on its
// stream thread or its window's thread, each with its own DC. One lock
// guards the table of labels; a label is made and blended outside it (a
// kept label is never changed, and stays alive while a drawing blends it
// after it has made room). The shared one lives until the program ends.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/mutex.h"
#include "platform/ui/gdi/dc.h"
#include "player/video/kept_drawing.h"

class OverlayLabelCache {
 public:
  static constexpr std::size_t kCapacity = 256;

  static OverlayLabelCache& Shared();

  // What DrawShadowedLabel(dc, text, x, y, alignment, color) draws (within
  // a level or two of each colour).
  void Draw(CDC& dc, const wchar_t* text, int x, int y, UINT alignment, COLORREF color);
  std::size_t Size() const;

 private:
  struct Stamp {
    KeptDrawing drawing;
    POINT anchor;  // where (x, y) falls in the drawing
  };
  struct Entry {
    std::shared_ptr<const Stamp> stamp;
    std::list<std::wstring>::iterator use;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view key) const { return std::hash<std::wstring_view>()(key); }
  };
  std::shared_ptr<const Stamp> Find(std::wstring_view key);
  void Keep(std::wstring_view key, std::shared_ptr<const Stamp> stamp);

  mutable orvo::platform::Mutex lock_;
  std::unordered_map<std::wstring, Entry, KeyHash, std::equal_to<>> stamps_ GUARDED_BY(lock_);
  std::list<std::wstring> uses_ GUARDED_BY(lock_);  // the most recently used first
};
