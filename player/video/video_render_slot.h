// A view's current renderer, shared between the decode thread that
// installs a new one and the window thread that paints and snapshots with
// it. A renderer being replaced is deleted only when no thread still holds
// it: users take a reference for the duration of their call.
//
// Text lines the view writes through the slot are kept and written into
// every renderer installed after them, under the slot's lock, so a renderer
// made for new parameter sets still shows a text the view wrote only once
// (the camera's storage status): no write can land on a renderer that is
// being replaced.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/mutex.h"
#include "player/video/video_render.h"

class VideoRenderSlot {
 public:
  using Renderer = std::shared_ptr<UMC::VideoRender>;

  // The current renderer (may be null); keep the reference only while
  // using it.
  Renderer Get() const {
    orvo::platform::MutexLock lock(mutex_);
    return renderer_;
  }
  // Installs `next` with the kept text lines; the previous one is deleted
  // once its last user lets go of it.
  void Replace(Renderer next) {
    Renderer previous;
    {
      orvo::platform::MutexLock lock(mutex_);
      if (next) WriteKeptLines(*next);
      previous = std::exchange(renderer_, std::move(next));
    }
  }
  // Writes text line `n` on the current renderer and keeps it for the
  // renderers installed later.
  void SetTextLine(int n, const wchar_t* text) {
    if (n < 0 || n >= kOverlayTextLines) return;
    orvo::platform::MutexLock lock(mutex_);
    keptLines_[n] = text ? text : L"";
    if (renderer_) renderer_->SetTextLine(n, keptLines_[n]->c_str());
  }

 private:
  void WriteKeptLines(UMC::VideoRender& renderer) REQUIRES(mutex_) {
    for (int n = 0; n < kOverlayTextLines; ++n)
      if (keptLines_[n]) renderer.SetTextLine(n, keptLines_[n]->c_str());
  }

  mutable orvo::platform::Mutex mutex_;
  Renderer renderer_ GUARDED_BY(mutex_);
  std::array<std::optional<std::wstring>, kOverlayTextLines> keptLines_ GUARDED_BY(mutex_);
};
