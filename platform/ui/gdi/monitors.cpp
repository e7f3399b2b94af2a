/*
 * Answers monitor queries from a list of monitors taken fresh on each call, either from the Qt
 * screens or from a function a test installs. Handles are numbers from 1, given per device name in
 * g_handles and never removed, so a device keeps its handle and no handle is null. MonitorFromRect
 * picks the largest overlap or falls back by flag, and the point and window lookups reduce to it.
 * GetSystemMetrics derives screen sizes from the same list.
 */
#include "platform/ui/gdi/monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <map>

#include "platform/base/mutex.h"
#include "platform/base/textconv.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {
namespace {

orvo::platform::Mutex g_mutex;
MonitorSet g_testSet GUARDED_BY(g_mutex);
// A monitor handle stays the same while its device stays attached.
std::map<std::wstring, std::uintptr_t> g_handles GUARDED_BY(g_mutex);

// QRect's right() is inclusive, so the exclusive RECT right edge is left + width.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

std::vector<MonitorDescription> ScreensOfTheWindowSystem() {
  std::vector<MonitorDescription> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    MonitorDescription m;
    m.rect = ToRect(screen->geometry());
    m.work = ToRect(screen->availableGeometry());
    m.primary = screen == primary;
    m.device = screen->name().toStdWString();
    // An unnamed screen is named by its place in the list, for example the third becomes DISPLAY3,
    // so no device name is empty.
    if (m.device.empty()) m.device = L"DISPLAY" + std::to_wstring(monitors.size() + 1);
    m.bitsPerPixel = screen->depth();
    monitors.push_back(std::move(m));
  }
  return monitors;
}

HMONITOR HandleOf(const MonitorDescription& m) {
  orvo::platform::MutexLock lock(g_mutex);
  // emplace keeps an existing entry, so the new number (count + 1) is used only for an unseen
  // device: the first gets 1, the second 2.
  auto [it, added] = g_handles.emplace(m.device, g_handles.size() + 1);
  return reinterpret_cast<HMONITOR>(it->second);
}

const MonitorDescription* Find(const std::vector<MonitorDescription>& monitors, HMONITOR handle) {
  for (const MonitorDescription& m : monitors)
    if (HandleOf(m) == handle) return &m;
  return nullptr;
}

long long Overlap(const RECT& a, const RECT& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Edges that only touch give a w or h of 0, which counts as no overlap.
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between two rectangles; 0 when they touch or overlap.
long long Gap(const RECT& a, const RECT& b) {
  // At most one of the two differences is positive: for a rect ending at x 100 and a monitor
  // starting at 130, dx is 30.
  const long long dx = std::max<long long>({0, b.left - a.right, a.left - b.right});
  const long long dy = std::max<long long>({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

HMONITOR Fallback(const std::vector<MonitorDescription>& monitors, const RECT& rect, DWORD flags) {
  if (monitors.empty() || flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) {
    for (const MonitorDescription& m : monitors)
      if (m.primary) return HandleOf(m);
    return HandleOf(monitors.front());
  }
  // On equal gaps, min_element keeps the earlier monitor.
  const auto nearest = std::min_element(monitors.begin(), monitors.end(), [&](const auto& a, const auto& b) {
    return Gap(rect, a.rect) < Gap(rect, b.rect);
  });
  return HandleOf(*nearest);
}

}  // namespace

std::vector<MonitorDescription> CurrentMonitors() {
  MonitorSet set;
  {
    orvo::platform::MutexLock lock(g_mutex);
    // The function is copied under the lock and called after the lock is released, so the test's
    // function runs without the mutex held.
    set = g_testSet;
  }
  return set ? set() : ScreensOfTheWindowSystem();
}

void SetMonitorSetForTesting(MonitorSet set) {
  orvo::platform::MutexLock lock(g_mutex);
  g_testSet = std::move(set);
}

int GetMonitorBitsPerPixel(HMONITOR monitor) {
  const auto monitors = CurrentMonitors();
  const MonitorDescription* m = Find(monitors, monitor);
  return m ? m->bitsPerPixel : 0;
}

namespace {

// The metrics of the monitor set; -1 for any other index.
int MonitorMetric(int index) {
  const auto monitors = CurrentMonitors();
  // Answered before the empty check, so with no monitors the count is 0.
  if (index == SM_CMONITORS) return static_cast<int>(monitors.size());
  if (monitors.empty()) return 0;
  if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
    // When no monitor is marked primary, the first one stands in.
    const RECT r = (primary != monitors.end() ? *primary : monitors.front()).rect;
    return index == SM_CXSCREEN ? r.right - r.left : r.bottom - r.top;
  }
  if (index == SM_SAMEDISPLAYFORMAT) {
    return std::all_of(monitors.begin(), monitors.end(),
                       [&](const auto& m) { return m.bitsPerPixel == monitors.front().bitsPerPixel; });
  }
  // Takes the bounding box of all monitors: monitors spanning 0..1920 and 1920..3200 across, and
  // 0..1080 and 0..1024 down, give a 3200 by 1080 virtual screen at 0, 0.
  RECT all = monitors.front().rect;
  for (const MonitorDescription& m : monitors) {
    all.left = std::min(all.left, m.rect.left);
    all.top = std::min(all.top, m.rect.top);
    all.right = std::max(all.right, m.rect.right);
    all.bottom = std::max(all.bottom, m.rect.bottom);
  }
  switch (index) {
    case SM_XVIRTUALSCREEN:
      return all.left;
    case SM_YVIRTUALSCREEN:
      return all.top;
    case SM_CXVIRTUALSCREEN:
      return all.right - all.left;
    case SM_CYVIRTUALSCREEN:
      return all.bottom - all.top;
    default:
      return -1;
  }
}

}  // namespace
}  // namespace orvo::ui

int GetSystemMetrics(int index) {
  if (index == SM_CXICON || index == SM_CYICON) return 32;
  const int metric = orvo::ui::MonitorMetric(index);
  // Unknown indexes come back as -1 and are reported as 0.
  return metric < 0 ? 0 : metric;
}

using orvo::ui::MonitorDescription;

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) return nullptr;
  const auto monitors = orvo::ui::CurrentMonitors();
  const MonitorDescription* best = nullptr;
  long long bestArea = 0;
  for (const MonitorDescription& m : monitors) {
    const long long area = orvo::ui::Overlap(*rect, m.rect);
    // The comparison is strict, so a rect meeting no monitor leaves best null and equal overlaps
    // keep the earlier monitor.
    if (area > bestArea) {
      best = &m;
      bestArea = area;
    }
  }
  return best ? orvo::ui::HandleOf(*best) : orvo::ui::Fallback(monitors, *rect, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const RECT pixel{point.x, point.y, point.x + 1, point.y + 1};
  return MonitorFromRect(&pixel, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  CWnd* wnd = CWnd::FromHandle(window);
  RECT rect{};
  // An unknown window leaves an empty rect at 0, 0, which meets no monitor, so the flags alone
  // decide the result.
  if (wnd) wnd->GetWindowRect(&rect);
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  if (!info) return FALSE;
  const auto monitors = orvo::ui::CurrentMonitors();
  const MonitorDescription* m = orvo::ui::Find(monitors, monitor);
  if (!m) return FALSE;
  info->rcMonitor = m->rect;
  info->rcWork = m->work;
  info->dwFlags = m->primary ? MONITORINFOF_PRIMARY : 0;
  // The downcast relies on cbSize: the caller must pass a real MONITORINFOEXW whenever it sets
  // that size.
  if (info->cbSize >= sizeof(MONITORINFOEXW))
    orvo::platform::CopyWide(static_cast<MONITORINFOEXW*>(info)->szDevice, CCHDEVICENAME, m->device);
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC, LPCRECT, MONITORENUMPROC callback, LPARAM data) {
  if (!callback) return FALSE;
  for (const MonitorDescription& m : orvo::ui::CurrentMonitors()) {
    RECT rect = m.rect;
    // The callback gets a copy of the rectangle; stopping early still returns TRUE.
    if (!callback(orvo::ui::HandleOf(m), nullptr, &rect, data)) break;
  }
  return TRUE;
}
