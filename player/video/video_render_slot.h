// A view's current renderer, shared between the decode thread that
// installs a new one and the window thread that paints and snapshots with
// it. A renderer being replaced is deleted only when no thread still holds
// it: users take a reference for the duration of their call.
#pragma once

#include <memory>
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
  // Installs `next`; the previous one is deleted once its last user lets
  // go of it.
  void Replace(Renderer next) {
    Renderer previous;
    {
      orvo::platform::MutexLock lock(mutex_);
      previous = std::exchange(renderer_, std::move(next));
    }
  }

 private:
  mutable orvo::platform::Mutex mutex_;
  Renderer renderer_ GUARDED_BY(mutex_);
};
