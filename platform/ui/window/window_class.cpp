/*
 * Keeps a mutex-guarded map from window class name to class style, seeded with the dialog class
 * and the empty name. Registering a name again overwrites its style, and lookups of unknown names
 * give style 0 or FALSE.
 */
#include <map>
#include <string>

#include "platform/base/mutex.h"
#include "platform/ui/window/internal/window_classes.h"
#include "platform/ui/window/window_class.h"

namespace {

orvo::platform::Mutex g_mutex;
// The standard dialog class and the default window class take double-clicks.
std::map<std::wstring, UINT> g_classes GUARDED_BY(g_mutex){{L"#32770", CS_DBLCLKS | CS_SAVEBITS}, {L"", CS_DBLCLKS}};

}  // namespace

namespace orvo::ui {

UINT WindowClassStyle(const std::wstring& className) {
  orvo::platform::MutexLock lock(g_mutex);
  auto it = g_classes.find(className);
  // An unregistered name yields style 0, so its windows get no double-clicks.
  return it == g_classes.end() ? 0 : it->second;
}

}  // namespace orvo::ui

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* info) {
  if (!className || !info) return FALSE;
  orvo::platform::MutexLock lock(g_mutex);
  auto it = g_classes.find(className);
  if (it == g_classes.end()) return FALSE;
  // Only the name and style are filled in; lpszClassName points at the caller's string, and
  // hInstance is left as it was.
  info->lpszClassName = className;
  info->style = it->second;
  return TRUE;
}

BOOL AfxRegisterClass(WNDCLASSW* info) {
  if (!info || !info->lpszClassName) return FALSE;
  orvo::platform::MutexLock lock(g_mutex);
  g_classes[info->lpszClassName] = info->style;
  return TRUE;
}
