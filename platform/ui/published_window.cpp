/*
 * Keeps a Publication alive for each published window, in a map keyed by its handle and guarded by
 * a mutex. PublishWindow builds the Publication from two callbacks: one sends messages to the
 * window with SendMessageW, the other tests whether the handle is still a window. WithdrawWindow
 * removes the entry.
 */
#include "platform/ui/published_window.h"

#include <map>
#include <memory>

#include "platform/base/mutex.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/window/messages.h"

namespace orvo::ipc {

namespace {

orvo::platform::Mutex g_windowsMutex;
std::map<HWND, std::unique_ptr<Publication>> g_windows GUARDED_BY(g_windowsMutex);

}  // namespace

bool PublishWindow(HWND hwnd, const std::wstring& className, const std::wstring& title) {
  auto publication = Publish(
      className, title,
      [hwnd](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return SendMessageW(hwnd, message, wParam, lParam);
      },
      [hwnd] { return IsWindow(hwnd) != FALSE; });
  if (!publication) return false;
  orvo::platform::MutexLock lock(g_windowsMutex);
  // Publishing the same handle again replaces its earlier Publication. A failed Publish leaves any
  // earlier entry in place.
  g_windows[hwnd] = std::move(publication);
  return true;
}

void WithdrawWindow(HWND hwnd) {
  std::unique_ptr<Publication> publication;
  {
    orvo::platform::MutexLock lock(g_windowsMutex);
    auto it = g_windows.find(hwnd);
    if (it == g_windows.end()) return;
    // The Publication is moved out so that it is destroyed at the end of the function, after the
    // lock is released.
    publication = std::move(it->second);
    g_windows.erase(it);
  }
}

}  // namespace orvo::ipc
