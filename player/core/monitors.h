// The display monitors, for full-screen display on the monitor a window
// stands on.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/gdi/monitors.h"

class CWnd;

// One monitor (empty when it holds no handle).
class CMonitor {
 public:
  CMonitor() = default;
  explicit CMonitor(HMONITOR monitor) : monitor_(monitor) {}
  virtual ~CMonitor() = default;

  HMONITOR GetHandle() const { return monitor_; }
  // The whole monitor in virtual-screen coordinates, task bar included.
  void GetScreenRect(LPRECT rect) const;
  // The part not taken by panels and task bars.
  void GetWorkAreaRect(LPRECT rect) const;
  void GetName(CString& name) const;
  int GetBitsPerPixel() const;
  BOOL IsPrimaryMonitor() const;
  // Whether the monitor is still attached.
  BOOL IsMonitor() const;
  BOOL IsOnMonitor(POINT point) const;
  BOOL IsOnMonitor(LPCRECT rect) const;  // intersects
  BOOL IsOnMonitor(const CWnd* window) const;
  // Centres a rectangle or a window on the monitor or on its work area.
  void CenterRectToMonitor(LPRECT rect, BOOL useWorkArea = FALSE) const;
  void CenterWindowToMonitor(CWnd* window, BOOL useWorkArea = FALSE) const;
  // Moves a rectangle inside the monitor (its size kept where it fits).
  void ClipRectToMonitor(LPRECT rect, BOOL useWorkArea = FALSE) const;

 private:
  RECT Area(BOOL useWorkArea) const;
  HMONITOR monitor_ = nullptr;
};

// Every monitor, in the order the window system lists them, taken when the
// set is made.
class CMonitors {
 public:
  CMonitors();
  virtual ~CMonitors() = default;

  int GetCount() const { return static_cast<int>(monitors_.size()); }
  CMonitor GetMonitor(int index) const;

  // The monitor the window intersects most, else the nearest one.
  static CMonitor NearestToWindow(const CWnd* window);
  static CMonitor NearestToWindow(HWND window);
  static CMonitor NearestToPoint(POINT point);
  static CMonitor NearestToRect(LPCRECT rect);
  static CMonitor GetPrimaryMonitor();
  static int GetMonitorCount();
  static BOOL AllMonitorsShareDisplayFormat();
  static void GetVirtualDesktopRect(LPRECT rect);
  // Whether any monitor holds the point, meets the rectangle or the window.
  static BOOL IsOnScreen(POINT point);
  static BOOL IsOnScreen(LPCRECT rect);
  static BOOL IsOnScreen(const CWnd* window);

 private:
  std::vector<CMonitor> monitors_;
};
