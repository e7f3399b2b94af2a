// Display monitors: the screens the window system reports, each with its
// rectangle in virtual-screen coordinates, its work area, a device name and
// a colour depth. Tests replace the set with monitors of their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;
constexpr int CCHDEVICENAME = 32;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor{};
  RECT rcWork{};
  DWORD dwFlags = 0;
};
struct MONITORINFOEXW : MONITORINFO {
  MONITORINFOEXW() { cbSize = sizeof(MONITORINFOEXW); }
  WCHAR szDevice[CCHDEVICENAME] = {};
};

// The monitor with the largest intersection with the window's rectangle
// (the rectangle, a point); when none meets it, by `flags`: none, the
// primary one or the nearest one.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// FALSE for a monitor that is no longer attached. Fills the device name
// when cbSize is that of MONITORINFOEXW.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
// Calls `callback` for every monitor in the window system's order, with
// its rectangle; stops when it returns FALSE. The DC and clip are ignored.
using MONITORENUMPROC = BOOL (*)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data);

// System metrics: the primary screen's size, the icon size (32), and the
// virtual screen, the monitor count and whether all monitors share one
// colour depth; 0 for any other index.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SAMEDISPLAYFORMAT = 81;
int GetSystemMetrics(int index);

namespace orvo::ui {

struct MonitorDescription {
  RECT rect{};
  RECT work{};
  bool primary = false;
  std::wstring device;  // unique among the monitors; names the monitor
  int bitsPerPixel = 32;
};
using MonitorSet = std::function<std::vector<MonitorDescription>()>;

// The monitors now attached (never empty while a screen exists).
std::vector<MonitorDescription> CurrentMonitors();
// Replaces the window system's screens (an empty function restores them).
void SetMonitorSetForTesting(MonitorSet set);
// Colour depth of a monitor; 0 when it is not attached.
int GetMonitorBitsPerPixel(HMONITOR monitor);
}  // namespace orvo::ui
