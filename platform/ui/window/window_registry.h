// The process's table of windows. Each live window has a record here
// (its object, parent, class and class style, title, surface); handles are
// generation numbers that are never reused, so any thread may ask whether
// a handle still names a window and who its parent is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

class CWnd;

namespace orvo::ui {

class WindowSurface;

// Records a new window; `parent` is null for a top-level window.
HWND RegisterWindow(CWnd* wnd, const std::wstring& className, HWND parent, std::shared_ptr<WindowSurface> surface);
// Removes the record, then tells every destruction listener (timers,
// pending sends, surfaces, focus, capture, queued messages).
void UnregisterWindow(HWND hwnd);
// Listeners learn of every window destroyed from then on. Each part of the
// layer adds its own the first time it holds something per window.
using DestroyListener = void (*)(HWND);
void AddDestroyListener(DestroyListener listener);

// The window object of a live handle; only meaningful on the UI thread,
// where windows are destroyed.
CWnd* LookupWindow(HWND hwnd);
bool WindowExists(HWND hwnd);
// Thread-safe: the parent handle (null for top-level or gone windows).
HWND ParentOf(HWND hwnd);
void SetParentOf(HWND hwnd, HWND parent);
// The owner of a top-level window (a modal dialog's): owned windows are
// destroyed with their owner. Null: owned by none.
void SetOwnerOf(HWND hwnd, HWND owner);
// The windows `owner` owns, oldest first.
std::vector<HWND> OwnedBy(HWND owner);
// The window itself when top-level, else its top-level ancestor.
HWND TopLevelOf(HWND hwnd);
// The style of the window's class (CS_*), fixed at creation.
UINT ClassStyleOf(HWND hwnd);
// Child windows of `parent`, oldest first.
std::vector<HWND> ChildrenOf(HWND parent);
// Thread-safe: the window's surface, null once the window is gone.
std::shared_ptr<WindowSurface> RegisteredSurface(HWND hwnd);
void SetRegisteredTitle(HWND hwnd, const std::wstring& title);
std::wstring RegisteredTitle(HWND hwnd);
// Top-level and child windows by class and/or title (null matches any),
// oldest first.
std::vector<HWND> FindWindows(const wchar_t* className, const wchar_t* title);

}  // namespace orvo::ui

// The first window of a class and/or title in this process; null if none.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
