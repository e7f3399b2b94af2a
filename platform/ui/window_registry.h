// The process's table of windows. Handles are generation numbers that are
// never reused, so any thread may ask whether a handle still names a window.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

class CWnd;

namespace orvo::ui {

HWND RegisterWindow(CWnd* wnd, const std::wstring& className);
void UnregisterWindow(HWND hwnd);
// The window object of a live handle; only meaningful on the UI thread,
// where windows are destroyed.
CWnd* LookupWindow(HWND hwnd);
bool WindowExists(HWND hwnd);
void SetRegisteredTitle(HWND hwnd, const std::wstring& title);
// Top-level and child windows by class and/or title (null matches any),
// oldest first.
std::vector<HWND> FindWindows(const wchar_t* className, const wchar_t* title);

}  // namespace orvo::ui

// The first window of a class and/or title in this process; null if none.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
