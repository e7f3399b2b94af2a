/*
 * Makes icon handles that are the addresses of IconImage objects kept for the process's lifetime
 * in a mutex-guarded vector of unique_ptrs. Each address stays fixed as the vector grows.
 */
#include "platform/ui/window/icon_image.h"

#include <memory>
#include <vector>

#include "platform/base/mutex.h"

namespace orvo::ui {

namespace {
orvo::platform::Mutex g_mutex;
std::vector<std::unique_ptr<IconImage>> g_icons GUARDED_BY(g_mutex);
}  // namespace

HICON CreateIconFromImage(const QImage& image) {
  auto icon = std::make_unique<IconImage>();
  icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  orvo::platform::MutexLock lock(g_mutex);
  g_icons.push_back(std::move(icon));
  return ToHandle(g_icons.back().get());
}

}  // namespace orvo::ui
