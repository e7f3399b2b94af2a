/*
 * Implements window timers on QTimer, one per (handle, id) pair, in a map used only on the UI
 * thread. SetTimer and KillTimer check the handle and hand the work to the UI thread. Start reuses
 * an existing QTimer for the pair, so the same id restarts its countdown. Each timeout sends
 * WM_TIMER through the PreTranslateMessage chain, then to the window procedure.
 */
#include "platform/ui/timers.h"

#include <QTimer>
#include <map>
#include <utility>

#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_widget.h"
#include "platform/ui/wnd.h"

namespace orvo::ui {
namespace {

// Touched on the UI thread only.
std::map<std::pair<HWND, UINT_PTR>, QTimer*> g_timers;

void Deliver(HWND hwnd, UINT_PTR id) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!wnd) return;
  MSG msg{hwnd, WM_TIMER, static_cast<WPARAM>(id), 0};
  if (CWnd::WalkPreTranslate(&msg)) return;
  // The handle is checked again because a PreTranslateMessage may have destroyed the window.
  if (IsWindow(hwnd)) wnd->WindowProc(WM_TIMER, static_cast<WPARAM>(id), 0);
}

void Start(HWND hwnd, UINT_PTR id, UINT elapse) {
  WindowWidget* widget = WidgetOf(hwnd);
  if (!widget) return;
  QTimer*& timer = g_timers[{hwnd, id}];
  if (!timer) {
    // The widget is the timer's parent, so the timer is deleted with the widget.
    timer = new QTimer(widget);
    QObject::connect(timer, &QTimer::timeout, [hwnd, id] { Deliver(hwnd, id); });
  }
  // An elapse of 0 becomes 1 ms.
  timer->start(static_cast<int>(std::max<UINT>(elapse, 1)));
}

void Stop(HWND hwnd, UINT_PTR id) {
  auto it = g_timers.find({hwnd, id});
  if (it == g_timers.end()) return;
  it->second->stop();
  it->second->deleteLater();
  g_timers.erase(it);
}

}  // namespace

std::optional<UINT> TimerPeriod(HWND hwnd, UINT_PTR id) {
  auto it = g_timers.find({hwnd, id});
  if (it == g_timers.end()) return std::nullopt;
  return static_cast<UINT>(it->second->interval());
}

void FireTimer(HWND hwnd, UINT_PTR id) { Deliver(hwnd, id); }

void KillAllTimers(HWND hwnd) {
  // The iterator advances through erase's return value, so removing entries in the loop is valid.
  for (auto it = g_timers.begin(); it != g_timers.end();) {
    if (it->first.first == hwnd) {
      it->second->stop();
      it->second->deleteLater();
      it = g_timers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace orvo::ui

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void*) {
  if (!IsWindow(hwnd)) return 0;
  orvo::ui::RunOnUiThread([=] { orvo::ui::Start(hwnd, id, elapse); });
  // The id is returned at once, before the UI thread has started the timer.
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!IsWindow(hwnd)) return FALSE;
  orvo::ui::RunOnUiThread([=] { orvo::ui::Stop(hwnd, id); });
  return TRUE;
}
