#include "platform/ui/icon.h"

#include <QGuiApplication>
#include <QScreen>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/gdi/monitors.h"
#include "platform/ui/program_resources.h"

namespace orvo::ui {

namespace {
std::mutex g_mutex;
std::vector<std::unique_ptr<IconImage>> g_icons;
std::map<UINT, HICON> g_loaded;
}  // namespace

HICON CreateIconFromImage(const QImage& image) {
  auto icon = std::make_unique<IconImage>();
  icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_icons.push_back(std::move(icon));
  return ToHandle(g_icons.back().get());
}

}  // namespace orvo::ui

HICON LoadIconW(HINSTANCE, UINT id) {
  {
    std::lock_guard<std::mutex> lock(orvo::ui::g_mutex);
    if (auto it = orvo::ui::g_loaded.find(id); it != orvo::ui::g_loaded.end()) return it->second;
  }
  const auto* resource = orvo::ui::FindIconResource(id);
  if (!resource) return nullptr;
  HICON icon = orvo::ui::CreateIconFromImage(resource->draw());
  std::lock_guard<std::mutex> lock(orvo::ui::g_mutex);
  return orvo::ui::g_loaded.emplace(id, icon).first->second;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: {
      // The screens and the virtual screen come from the monitor set.
      const int metric = orvo::ui::MonitorMetric(index);
      return metric < 0 ? 0 : metric;
    }
  }
}
