/*
 * Holds the process's window records in a mutex-guarded map keyed by handle value, with handles
 * taken from a counter that grows by four per window. Each query takes the lock, finds the handle
 * and copies a field out, so callers on other threads get a snapshot that may be stale a moment
 * later. Parent and owner links are plain handles and can name windows already unregistered.
 * Unregistering erases the record, then calls each destroy listener outside the lock. The
 * Win32-style functions at the end only wrap these queries.
 */
#include "platform/ui/window/window_registry.h"

#include <map>

#include "platform/base/mutex.h"
#include "platform/ui/window/internal/window_classes.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/surface.h"

namespace {

struct Record {
  CWnd* wnd;
  HWND parent;
  HWND owner;
  std::wstring className;
  UINT classStyle;
  std::wstring title;
  // Shared with the widget; this reference lets RegisteredSurface hand it to other threads until
  // the window is unregistered.
  std::shared_ptr<orvo::ui::WindowSurface> surface;
};

orvo::platform::Mutex g_mutex;
std::map<std::uintptr_t, Record> g_windows GUARDED_BY(g_mutex);
// Starts above zero so no handle is null; the first window gets 0x10004, the next 0x10008, and the
// counter only grows.
std::uintptr_t g_nextHandle GUARDED_BY(g_mutex) = 0x10000;
std::vector<orvo::ui::DestroyListener> g_listeners GUARDED_BY(g_mutex);

std::uintptr_t Key(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

// The caller holds g_mutex; the pointer is good only while the lock stays held and the record is
// not erased.
const Record* Find(HWND hwnd) REQUIRES(g_mutex) {
  auto it = g_windows.find(Key(hwnd));
  return it == g_windows.end() ? nullptr : &it->second;
}

// The windows whose parent (or owner) is `window`, oldest first.
std::vector<HWND> WindowsWhose(HWND Record::*field, HWND window) {
  std::vector<HWND> found;
  // Without this check a null window would match every record whose field is null, e.g. every
  // top-level window for ChildrenOf.
  if (!window) return found;
  orvo::platform::MutexLock lock(g_mutex);
  for (const auto& [key, record] : g_windows) {
    if (record.*field == window) found.push_back(reinterpret_cast<HWND>(key));
  }
  return found;
}

}  // namespace

namespace orvo::ui {

HWND RegisterWindow(CWnd* wnd, const std::wstring& className, HWND parent, std::shared_ptr<WindowSurface> surface) {
  // The class style is looked up before this file's lock is taken, so the two locks are never held
  // together, and it is copied now so later re-registration of the class does not change this
  // window.
  const UINT classStyle = WindowClassStyle(className);
  orvo::platform::MutexLock lock(g_mutex);
  const std::uintptr_t key = (g_nextHandle += 4);
  // A new window has no owner and an empty title.
  g_windows.emplace(key, Record{wnd, parent, nullptr, className, classStyle, {}, std::move(surface)});
  return reinterpret_cast<HWND>(key);
}

void UnregisterWindow(HWND hwnd) {
  std::vector<DestroyListener> listeners;
  std::shared_ptr<WindowSurface> surface;  // released outside the lock
  {
    orvo::platform::MutexLock lock(g_mutex);
    auto it = g_windows.find(Key(hwnd));
    // An unknown or already removed handle returns without calling any listener, so a second
    // unregister does nothing.
    if (it == g_windows.end()) return;
    surface = std::move(it->second.surface);
    g_windows.erase(it);
    // Listeners are copied so they run without the lock held and can call registry functions
    // themselves.
    listeners = g_listeners;
  }
  // Each listener runs after the record is gone, so WindowExists(hwnd) is already false inside it;
  // the surface reference is dropped only after all of them return.
  for (DestroyListener listener : listeners) listener(hwnd);
}

void AddDestroyListener(DestroyListener listener) {
  orvo::platform::MutexLock lock(g_mutex);
  // Not deduplicated: adding the same listener twice calls it twice per destroyed window.
  g_listeners.push_back(listener);
}

CWnd* LookupWindow(HWND hwnd) {
  orvo::platform::MutexLock lock(g_mutex);
  const Record* r = Find(hwnd);
  return r ? r->wnd : nullptr;
}

bool WindowExists(HWND hwnd) {
  if (!hwnd) return false;
  orvo::platform::MutexLock lock(g_mutex);
  return Find(hwnd) != nullptr;
}

HWND ParentOf(HWND hwnd) {
  orvo::platform::MutexLock lock(g_mutex);
  const Record* r = Find(hwnd);
  return r ? r->parent : nullptr;
}

void SetParentOf(HWND hwnd, HWND parent) {
  orvo::platform::MutexLock lock(g_mutex);
  if (auto it = g_windows.find(Key(hwnd)); it != g_windows.end()) it->second.parent = parent;
}

void SetOwnerOf(HWND hwnd, HWND owner) {
  orvo::platform::MutexLock lock(g_mutex);
  if (auto it = g_windows.find(Key(hwnd)); it != g_windows.end()) it->second.owner = owner;
}

std::vector<HWND> OwnedBy(HWND owner) { return WindowsWhose(&Record::owner, owner); }

HWND TopLevelOf(HWND hwnd) {
  orvo::platform::MutexLock lock(g_mutex);
  const Record* r = Find(hwnd);
  // Walks parent links under one lock; a parent that is no longer registered ends the walk at the
  // last registered ancestor.
  while (r && r->parent) {
    const Record* up = Find(r->parent);
    if (!up) break;
    hwnd = r->parent;
    r = up;
  }
  // An unknown hwnd gives null rather than itself.
  return r ? hwnd : nullptr;
}

UINT ClassStyleOf(HWND hwnd) {
  orvo::platform::MutexLock lock(g_mutex);
  const Record* r = Find(hwnd);
  return r ? r->classStyle : 0;
}

std::vector<HWND> ChildrenOf(HWND parent) { return WindowsWhose(&Record::parent, parent); }

std::shared_ptr<WindowSurface> RegisteredSurface(HWND hwnd) {
  orvo::platform::MutexLock lock(g_mutex);
  const Record* r = Find(hwnd);
  return r ? r->surface : nullptr;
}

void SetRegisteredTitle(HWND hwnd, const std::wstring& title) {
  orvo::platform::MutexLock lock(g_mutex);
  if (auto it = g_windows.find(Key(hwnd)); it != g_windows.end()) it->second.title = title;
}

std::wstring RegisteredTitle(HWND hwnd) {
  orvo::platform::MutexLock lock(g_mutex);
  const Record* r = Find(hwnd);
  return r ? r->title : std::wstring();
}

// Linear scan in key order, so matches come oldest first; a null filter skips that test.
std::vector<HWND> FindWindows(const wchar_t* className, const wchar_t* title) {
  std::vector<HWND> found;
  orvo::platform::MutexLock lock(g_mutex);
  for (const auto& [key, record] : g_windows) {
    if (className && record.className != className) continue;
    if (title && record.title != title) continue;
    found.push_back(reinterpret_cast<HWND>(key));
  }
  return found;
}

}  // namespace orvo::ui

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  const auto found = orvo::ui::FindWindows(className, windowName);
  // The oldest match, by FindWindows' order.
  return found.empty() ? nullptr : found.front();
}

HWND GetParent(HWND hwnd) { return orvo::ui::ParentOf(hwnd); }

BOOL IsWindow(HWND hwnd) { return orvo::ui::WindowExists(hwnd) ? TRUE : FALSE; }
