#include "platform/ui/icon.h"

#include <map>
#include <mutex>

#include "platform/ui/program_resources.h"
#include "platform/ui/window/icon_image.h"

namespace {
std::mutex g_mutex;
std::map<UINT, HICON> g_loaded;
}  // namespace

HICON LoadIconW(HINSTANCE, UINT id) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto it = g_loaded.find(id); it != g_loaded.end()) return it->second;
  }
  const auto* resource = orvo::ui::FindIconResource(id);
  if (!resource) return nullptr;
  HICON icon = orvo::ui::CreateIconFromImage(resource->draw());
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_loaded.emplace(id, icon).first->second;
}
