#include "platform/ui/surface.h"

#include <QPainter>

#include "platform/ui/message_loop.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/window_widget.h"
#include "platform/ui/wnd.h"

namespace orvo::ui {

namespace {

QImage BlankImage(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// Surfaces by handle, so that workers can reach a window's surface without
// touching the window object.
std::mutex g_mutex;
std::map<HWND, WindowSurfacePtr> g_surfaces;

}  // namespace

WindowSurface::WindowSurface(int width, int height) : image_(BlankImage(width, height)) {}

void WindowSurface::Resize(int width, int height) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (image_.width() == std::max(width, 1) && image_.height() == std::max(height, 1)) return;
  QImage next = BlankImage(width, height);
  QPainter painter(&next);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = std::move(next);
}

void PublishSurface(HWND hwnd, WindowSurfacePtr surface) {
  std::lock_guard<std::mutex> lock(g_mutex);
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
    auto* widget = WidgetOf(hwnd);
    if (widget && !widget->painting()) widget->update();
  });
}

}  // namespace orvo::ui
