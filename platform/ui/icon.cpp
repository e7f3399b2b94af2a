/*
 * Loads each icon resource once and keeps its handle in a map under a mutex, so later loads of the
 * same id return the same handle.
 */
#include "platform/ui/icon.h"

#include <map>

#include "platform/base/mutex.h"
#include "platform/ui/program_resources.h"
#include "platform/ui/window/icon_image.h"

namespace {
orvo::platform::Mutex g_mutex;
std::map<UINT, HICON> g_loaded GUARDED_BY(g_mutex);
}  // namespace

HICON LoadIconW(HINSTANCE, UINT id) {
  {
    orvo::platform::MutexLock lock(g_mutex);
    if (auto it = g_loaded.find(id); it != g_loaded.end()) return it->second;
  }
  const auto* resource = orvo::ui::FindIconResource(id);
  if (!resource) return nullptr;
  HICON icon = orvo::ui::CreateIconFromImage(resource->draw());
  // Two threads loading the same id at once both draw it; emplace keeps whichever handle was
  // stored first and returns that one.
  orvo::platform::MutexLock lock(g_mutex);
  return g_loaded.emplace(id, icon).first->second;
}
