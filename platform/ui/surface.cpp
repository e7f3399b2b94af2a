/*
 * Holds each window's picture and a per-handle table that lets workers find it. SurfaceLock takes
 * a surface's mutex: it blocks on the UI thread and waits in 50 ms steps elsewhere, so a stopped
 * worker gives up. A thread-local count of the locks held backs HoldsSurfaceLock.
 */
#include "platform/ui/surface.h"

#include <QPainter>
#include <chrono>

#include "platform/base/thread.h"

#include "platform/ui/message_loop.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/window_widget.h"
#include "platform/ui/wnd.h"

namespace orvo::ui {

namespace {

QImage BlankImage(int width, int height) {
  // Sizes below 1 become 1, so a zero-sized window still gets a valid image.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// Surfaces by handle, so that workers can reach a window's surface without
// touching the window object.
std::mutex g_mutex;
std::map<HWND, WindowSurfacePtr> g_surfaces;

}  // namespace

namespace {
thread_local int t_surfaceLocks = 0;
constexpr auto kLockStep = std::chrono::milliseconds(50);
}  // namespace

SurfaceLock::SurfaceLock(WindowSurface& surface) : lock_(surface.lock(), std::defer_lock) {
  if (IsUiThread()) {
    lock_.lock();
  } else {
    while (!lock_.try_lock_for(kLockStep)) {
      // A stopped thread leaves without the lock and without counting it, so owns() is false.
      if (!orvo::platform::ThreadAlive()) return;
    }
  }
  ++t_surfaceLocks;
}

SurfaceLock::~SurfaceLock() {
  // Only a lock that was taken was counted, so only such a lock decrements the count.
  if (lock_.owns_lock()) --t_surfaceLocks;
}

bool HoldsSurfaceLock() { return t_surfaceLocks > 0; }

WindowSurface::WindowSurface(int width, int height) : image_(BlankImage(width, height)) {}

void WindowSurface::Resize(int width, int height) {
  std::lock_guard lock(mutex_);
  // The same clamping as BlankImage, so a repeated zero size is a no-op.
  if (image_.width() == std::max(width, 1) && image_.height() == std::max(height, 1)) return;
  QImage next = BlankImage(width, height);
  QPainter painter(&next);
  // The old picture is drawn at the origin; any new area keeps BlankImage's black.
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = std::move(next);
}

void PublishSurface(HWND hwnd, WindowSurfacePtr surface) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A null surface removes the window's entry.
  if (surface) {
    g_surfaces[hwnd] = std::move(surface);
  } else {
    g_surfaces.erase(hwnd);
  }
}

WindowSurfacePtr SurfaceOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_surfaces.find(hwnd);
  return it == g_surfaces.end() ? nullptr : it->second;
}

void InvalidateFromAnyThread(HWND hwnd) {
  RunOnUiThread([hwnd] {
    // The widget is looked up when the task runs on the UI thread; by then the window may be gone,
    // and the task then does nothing.
    auto* widget = WidgetOf(hwnd);
    if (widget && !widget->painting()) widget->update();
  });
}

}  // namespace orvo::ui
