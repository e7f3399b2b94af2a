// The retained surface of a window: a 32-bit picture of its client area
// that every DC of the window draws into. The UI thread presents it on the
// next paint; a worker may draw into it (the video renderer's final copy)
// while holding its lock, and then asks for a repaint, never painting a
// widget itself.
#pragma once

#include <memory>
#include <mutex>

#include <QImage>

#include "platform/base/wintypes.h"

namespace orvo::ui {

class WindowSurface {
 public:
  WindowSurface(int width, int height);

  // The picture; only touch it while holding lock().
  QImage& image() { return image_; }
  std::recursive_mutex& lock() { return mutex_; }

  // Keeps the contents where they overlap; new areas are black.
  void Resize(int width, int height);
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

 private:
  std::recursive_mutex mutex_;
  QImage image_;
};

using WindowSurfacePtr = std::shared_ptr<WindowSurface>;

// The surface of a window, or null when the window is gone. Thread-safe; the
// shared pointer keeps the surface alive while a worker draws into it.
WindowSurfacePtr SurfaceOf(HWND hwnd);

// Layer-internal: makes a window's surface reachable by handle (null
// removes it when the window is destroyed).
void PublishSurface(HWND hwnd, WindowSurfacePtr surface);

// Schedules a repaint of the window from any thread (dropped when the
// window is gone).
void InvalidateFromAnyThread(HWND hwnd);

}  // namespace orvo::ui
