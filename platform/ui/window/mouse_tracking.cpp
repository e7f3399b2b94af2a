// Mouse capture and mouse tracking (leave and hover notifications).
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <mutex>

#include "platform/ui/window/input.h"
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/thread_rules.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {
namespace {

constexpr int kDefaultHoverMs = 400;

std::atomic<HWND> g_capture{nullptr};

// The tracking request of the window under the pointer (one at a time, as
// the pointer is over one window at a time). UI thread only.
struct Tracking {
  HWND hwnd = nullptr;
  bool leave = false;
  bool hover = false;
  int hoverMs = kDefaultHoverMs;
  WPARAM flags = 0;
  LPARAM point = 0;
  QTimer* timer = nullptr;
};
Tracking g_tracking;
HWND g_underPointer = nullptr;

void StopHover() {
  g_tracking.hover = false;
  if (g_tracking.timer) g_tracking.timer->stop();
}

void ClearTracking() {
  StopHover();
  g_tracking.leave = false;
  g_tracking.hwnd = nullptr;
}

// Hover and leave are the pointer's notices, not a program's posts: the
// posted queue's bound is there against a flood of the programs' messages,
// and a notice it refuses is delivered now instead of being lost (a hover
// button would stay lit).
void PostPointerNotice(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PostMessageW(hwnd, message, wParam, lParam) || GetLastError() != ERROR_NOT_ENOUGH_QUOTA) return;
  DispatchInput(MSG{hwnd, message, wParam, lParam});
}

void HoverDue() {
  if (!g_tracking.hover) return;
  const HWND hwnd = g_tracking.hwnd;
  StopHover();
  PostPointerNotice(hwnd, WM_MOUSEHOVER, g_tracking.flags, g_tracking.point);
}

void RestartHover() {
  if (!g_tracking.timer) {
    g_tracking.timer = new QTimer();
    g_tracking.timer->setSingleShot(true);
    // A coarse timer may fire up to 5% early: the rest must be whole.
    g_tracking.timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(g_tracking.timer, &QTimer::timeout, &HoverDue);
  }
  g_tracking.timer->start(g_tracking.hoverMs);
}

void Forget(HWND hwnd) {
  HWND expected = hwnd;
  g_capture.compare_exchange_strong(expected, nullptr);
  if (g_tracking.hwnd == hwnd) ClearTracking();
  if (g_underPointer == hwnd) g_underPointer = nullptr;
}

void Listen() {
  static std::once_flag once;
  std::call_once(once, [] { AddDestroyListener(&Forget); });
}

QWidget* WidgetFor(HWND hwnd) {
  CWnd* wnd = LookupWindow(hwnd);
  return wnd ? wnd->widget() : nullptr;
}

}  // namespace

void NoteMouseMove(HWND hwnd, WPARAM flags, LPARAM point) {
  g_underPointer = hwnd;
  if (!g_tracking.hwnd) return;
  if (g_tracking.hwnd != hwnd) {
    NoteMouseLeft(g_tracking.hwnd);
    return;
  }
  g_tracking.flags = flags;
  g_tracking.point = point;
  if (g_tracking.hover) RestartHover();
}

HWND WindowUnderPointer() { return IsWindow(g_underPointer) ? g_underPointer : nullptr; }

void NoteMouseLeft(HWND hwnd) {
  if (g_underPointer == hwnd) g_underPointer = nullptr;
  if (g_tracking.hwnd != hwnd) return;
  const bool leave = g_tracking.leave;
  ClearTracking();
  if (leave) PostPointerNotice(hwnd, WM_MOUSELEAVE, 0, 0);
}

}  // namespace orvo::ui

using namespace orvo::ui;

HWND SetCapture(HWND hwnd) {
  CheckWindowThread("SetCapture");
  Listen();
  if (!IsWindow(hwnd)) return nullptr;
  const HWND previous = g_capture.exchange(hwnd);
  if (previous == hwnd) return previous;
  if (QWidget* old = WidgetFor(previous)) old->releaseMouse();
  if (QWidget* widget = WidgetFor(hwnd); widget && widget->isVisible()) widget->grabMouse();
  if (IsWindow(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  CheckWindowThread("ReleaseCapture");
  const HWND previous = g_capture.exchange(nullptr);
  if (!previous) return TRUE;
  if (QWidget* old = WidgetFor(previous)) old->releaseMouse();
  if (IsWindow(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  const HWND captor = g_capture.load();
  return IsWindow(captor) ? captor : nullptr;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
  CheckWindowThread("TrackMouseEvent");
  if (!request) return FALSE;
  Listen();
  const HWND hwnd = request->hwndTrack;
  if (request->dwFlags & TME_CANCEL) {
    if (g_tracking.hwnd == hwnd) {
      if (request->dwFlags & TME_HOVER) StopHover();
      if (request->dwFlags & TME_LEAVE) g_tracking.leave = false;
    }
    return TRUE;
  }
  if (!IsWindow(hwnd)) return FALSE;
  if (g_underPointer != hwnd) {
    // Not over the window: leave is due at once, hover never. A leave the
    // full queue refuses is refused to the caller (the error says why),
    // who asks again on a later move; delivering it inside the caller's
    // own handler would reach it before it knows it is tracking.
    if ((request->dwFlags & TME_LEAVE) && !PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0)) return FALSE;
    return TRUE;
  }
  if (g_tracking.hwnd != hwnd) ClearTracking();
  g_tracking.hwnd = hwnd;
  if (request->dwFlags & TME_LEAVE) g_tracking.leave = true;
  if (request->dwFlags & TME_HOVER) {
    g_tracking.hover = true;
    g_tracking.hoverMs =
        request->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : static_cast<int>(request->dwHoverTime);
    RestartHover();
  }
  return TRUE;
}
