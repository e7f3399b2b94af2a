#include "platform/ui/window/icon_image.h"

#include <memory>
#include <mutex>
#include <vector>

namespace orvo::ui {

namespace {
std::mutex g_mutex;
std::vector<std::unique_ptr<IconImage>> g_icons;
}  // namespace

HICON CreateIconFromImage(const QImage& image) {
  auto icon = std::make_unique<IconImage>();
  icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_icons.push_back(std::move(icon));
  return ToHandle(g_icons.back().get());
}

}  // namespace orvo::ui
