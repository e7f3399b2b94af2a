/*
 * Wraps a monitor handle in CMonitor, whose rectangle queries all go through Area, and collects
 * handles in CMonitors. CMonitors lists the monitors once, when it is constructed, and otherwise
 * answers through static calls to the window system. The window overloads turn a window into its
 * screen rectangle and reuse the rectangle overloads.
 */
#include "player/core/monitors.h"

#include <algorithm>

#include "platform/ui/gdi/monitors.h"
#include "platform/ui/window/wnd.h"

namespace {

RECT WindowRect(const CWnd* window) {
  RECT rect{};
  // A null window leaves the rectangle all zero, an empty rectangle at the origin.
  if (window) window->GetWindowRect(&rect);
  return rect;
}

// Right and bottom edges are exclusive: on a monitor spanning x 0 to 1920, x 1919 is inside and x
// 1920 is not.
BOOL Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Only a positive overlap counts, so rectangles that merely share an edge do not intersect.
BOOL Intersects(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

RECT CMonitor::Area(BOOL useWorkArea) const {
  MONITORINFO info;
  // A failed query, including one on an empty CMonitor, yields the empty rectangle, and every
  // caller then works with that as the area.
  if (!GetMonitorInfoW(monitor_, &info)) return RECT{};
  return useWorkArea ? info.rcWork : info.rcMonitor;
}

void CMonitor::GetScreenRect(LPRECT rect) const {
  if (rect) *rect = Area(FALSE);
}

void CMonitor::GetWorkAreaRect(LPRECT rect) const {
  if (rect) *rect = Area(TRUE);
}

void CMonitor::GetName(CString& name) const {
  MONITORINFOEXW info;
  name = GetMonitorInfoW(monitor_, &info) ? CString(info.szDevice) : CString();
}

int CMonitor::GetBitsPerPixel() const { return orvo::ui::GetMonitorBitsPerPixel(monitor_); }

BOOL CMonitor::IsPrimaryMonitor() const {
  MONITORINFO info;
  return GetMonitorInfoW(monitor_, &info) && (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
}

BOOL CMonitor::IsMonitor() const {
  MONITORINFO info;
  return monitor_ && GetMonitorInfoW(monitor_, &info);
}

BOOL CMonitor::IsOnMonitor(POINT point) const { return IsMonitor() && Contains(Area(FALSE), point); }

BOOL CMonitor::IsOnMonitor(LPCRECT rect) const { return rect && IsMonitor() && Intersects(Area(FALSE), *rect); }

BOOL CMonitor::IsOnMonitor(const CWnd* window) const {
  const RECT rect = WindowRect(window);
  return window && IsOnMonitor(&rect);
}

void CMonitor::CenterRectToMonitor(LPRECT rect, BOOL useWorkArea) const {
  if (!rect) return;
  const RECT area = Area(useWorkArea);
  const LONG w = rect->right - rect->left;
  const LONG h = rect->bottom - rect->top;
  // Integer halving of the spare space: an area from 0 to 1920 and a width of 800 give left 560
  // and right 1360. A rectangle wider than the area gets a negative spare and overhangs both sides
  // equally.
  rect->left = area.left + (area.right - area.left - w) / 2;
  rect->top = area.top + (area.bottom - area.top - h) / 2;
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
}

void CMonitor::CenterWindowToMonitor(CWnd* window, BOOL useWorkArea) const {
  if (!window) return;
  RECT rect = WindowRect(window);
  CenterRectToMonitor(&rect, useWorkArea);
  window->MoveWindow(&rect);
}

void CMonitor::ClipRectToMonitor(LPRECT rect, BOOL useWorkArea) const {
  if (!rect) return;
  const RECT area = Area(useWorkArea);
  const LONG w = rect->right - rect->left;
  const LONG h = rect->bottom - rect->top;
  // The inner min pulls the rectangle back from the far edge and the outer max from the near one,
  // with the near edge winning. An area from 0 to 1920, left 1500 and width 800 give left 1120; a
  // width above 1920 pins left to 0 and the rest overhangs.
  rect->left = std::max(area.left, std::min(area.right - w, rect->left));
  rect->top = std::max(area.top, std::min(area.bottom - h, rect->top));
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
}

CMonitors::CMonitors() {
  // The count is only a capacity hint; the list holds whatever the enumeration reports.
  monitors_.reserve(static_cast<size_t>(GetMonitorCount()));
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        // The capture-less lambda converts to the callback pointer. The vector's address travels
        // in the LPARAM, each handle is appended, and TRUE keeps the enumeration going.
        reinterpret_cast<std::vector<CMonitor>*>(data)->emplace_back(monitor);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors_));
}

CMonitor CMonitors::GetMonitor(int index) const {
  // An index out of range gives an empty CMonitor, for which IsMonitor is false.
  return index >= 0 && index < GetCount() ? monitors_[static_cast<size_t>(index)] : CMonitor();
}

CMonitor CMonitors::NearestToWindow(const CWnd* window) {
  const RECT rect = WindowRect(window);
  return NearestToRect(&rect);
}

CMonitor CMonitors::NearestToWindow(HWND window) {
  return CMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

CMonitor CMonitors::NearestToPoint(POINT point) { return CMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST)); }

CMonitor CMonitors::NearestToRect(LPCRECT rect) { return CMonitor(MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST)); }

CMonitor CMonitors::GetPrimaryMonitor() { return CMonitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)); }

int CMonitors::GetMonitorCount() { return GetSystemMetrics(SM_CMONITORS); }

BOOL CMonitors::AllMonitorsShareDisplayFormat() { return GetSystemMetrics(SM_SAMEDISPLAYFORMAT); }

void CMonitors::GetVirtualDesktopRect(LPRECT rect) {
  if (!rect) return;
  // The virtual desktop may start at negative coordinates when monitors lie left of or above the
  // primary one.
  rect->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  rect->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  rect->right = rect->left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  rect->bottom = rect->top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

// DEFAULTTONULL makes the lookup return null instead of picking a nearest monitor.
BOOL CMonitors::IsOnScreen(POINT point) { return MonitorFromPoint(point, MONITOR_DEFAULTTONULL) != nullptr; }

BOOL CMonitors::IsOnScreen(LPCRECT rect) { return MonitorFromRect(rect, MONITOR_DEFAULTTONULL) != nullptr; }

BOOL CMonitors::IsOnScreen(const CWnd* window) {
  const RECT rect = WindowRect(window);
  return window && IsOnScreen(&rect);
}
