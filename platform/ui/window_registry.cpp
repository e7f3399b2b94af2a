/*
 * Keeps a mutex-guarded map from handle numbers to window objects, class names and titles.
 * RegisterWindow hands out each new handle from a growing counter and UnregisterWindow drops it.
 * Lookups, existence checks and searches read under the same lock, so IsWindow and FindWindowW may
 * run on any thread. The map is ordered by key and keys only grow, so searches meet windows oldest
 * first.
 */
#include "platform/ui/window_registry.h"

#include <map>
#include <mutex>

namespace {

struct Entry {
  CWnd* wnd;
  std::wstring className;
  std::wstring title;
};

std::mutex g_mutex;
std::map<std::uintptr_t, Entry> g_windows;
std::uintptr_t g_nextHandle = 0x10000;

std::uintptr_t Key(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

}  // namespace

namespace orvo::ui {

HWND RegisterWindow(CWnd* wnd, const std::wstring& className) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Handles step by 4 from 0x10000: the first is 0x10004, the next 0x10008. None is zero, so a
  // null handle never matches.
  const std::uintptr_t key = (g_nextHandle += 4);
  // The title starts empty, so a search by title misses the window until SetRegisteredTitle runs.
  g_windows.emplace(key, Entry{wnd, className, {}});
  return reinterpret_cast<HWND>(key);
}

void UnregisterWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_windows.erase(Key(hwnd));
}

CWnd* LookupWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_windows.find(Key(hwnd));
  return it == g_windows.end() ? nullptr : it->second.wnd;
}

bool WindowExists(HWND hwnd) {
  // A null handle is answered before the lock is taken.
  if (!hwnd) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_windows.count(Key(hwnd)) != 0;
}

void SetRegisteredTitle(HWND hwnd, const std::wstring& title) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // An unknown or already removed handle is ignored.
  if (auto it = g_windows.find(Key(hwnd)); it != g_windows.end()) it->second.title = title;
}

std::vector<HWND> FindWindows(const wchar_t* className, const wchar_t* title) {
  std::vector<HWND> found;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [key, entry] : g_windows) {
    if (className && entry.className != className) continue;
    if (title && entry.title != title) continue;
    found.push_back(reinterpret_cast<HWND>(key));
  }
  return found;
}

}  // namespace orvo::ui

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  const auto found = orvo::ui::FindWindows(className, windowName);
  return found.empty() ? nullptr : found.front();
}

BOOL IsWindow(HWND hwnd) { return orvo::ui::WindowExists(hwnd) ? TRUE : FALSE; }
