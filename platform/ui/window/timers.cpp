#include "platform/ui/window/timers.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/internal/ui_thread_call.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/thread_rules.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {
namespace {

using Clock = std::chrono::steady_clock;
using Key = std::pair<HWND, UINT_PTR>;

struct Timer {
  UINT period;
  Clock::time_point due;
};

orvo::platform::Mutex g_mutex;
std::map<Key, Timer> g_timers GUARDED_BY(g_mutex);
// When the UI thread's wake-up is set for; max() when none is.
Clock::time_point g_wakeAt GUARDED_BY(g_mutex) = Clock::time_point::max();
QTimer* g_wake = nullptr;  // UI thread only

void Forget(HWND hwnd) {
  orvo::platform::MutexLock lock(g_mutex);
  for (auto it = g_timers.lower_bound({hwnd, 0}); it != g_timers.end() && it->first.first == hwnd;) {
    it = g_timers.erase(it);
  }
}

void DeliverDue();

// UI thread: sets the wake-up for the earliest due timer.
void Reschedule() {
  orvo::ui::CheckWindowThread("the timers' wake-up");
  if (!g_wake) {
    g_wake = new QTimer(QCoreApplication::instance());
    g_wake->setSingleShot(true);
    g_wake->setTimerType(Qt::PreciseTimer);
    QObject::connect(g_wake, &QTimer::timeout, &DeliverDue);
  }
  Clock::time_point next = Clock::time_point::max();
  {
    orvo::platform::MutexLock lock(g_mutex);
    for (const auto& [key, timer] : g_timers) next = std::min(next, timer.due);
    g_wakeAt = next;
  }
  if (next == Clock::time_point::max()) {
    g_wake->stop();
    return;
  }
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
  g_wake->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

// Whether the timer is still set and due (a nested loop inside an earlier
// handler may have served it already); if so its countdown starts again.
bool RearmIfDue(const Key& key) {
  orvo::platform::MutexLock lock(g_mutex);
  auto it = g_timers.find(key);
  if (it == g_timers.end()) return false;
  const auto now = Clock::now();
  if (it->second.due > now) return false;
  it->second.due = now + std::chrono::milliseconds(it->second.period);
  return true;
}

void Deliver(const Key& key) { DispatchInput(MSG{key.first, WM_TIMER, static_cast<WPARAM>(key.second), 0}); }

void DeliverDue() {
  std::vector<Key> due;
  {
    orvo::platform::MutexLock lock(g_mutex);
    const auto now = Clock::now();
    for (const auto& [key, timer] : g_timers) {
      if (timer.due <= now) due.push_back(key);
    }
  }
  // A handler may kill or set any timer: each is checked as its turn comes.
  // The wake-up is set again before each handler runs, so that timers keep
  // firing while a handler runs a nested loop (a message box).
  for (const Key& key : due) {
    if (!RearmIfDue(key)) continue;
    Reschedule();
    Deliver(key);
  }
  Reschedule();
}

void Listen() {
  static std::once_flag once;
  std::call_once(once, [] { AddDestroyListener(&Forget); });
}

}  // namespace

std::optional<UINT> TimerPeriod(HWND hwnd, UINT_PTR id) {
  orvo::platform::MutexLock lock(g_mutex);
  auto it = g_timers.find({hwnd, id});
  if (it == g_timers.end()) return std::nullopt;
  return it->second.period;
}

bool FireTimer(HWND hwnd, UINT_PTR id) {
  orvo::ui::CheckWindowThread("FireTimer");
  if (!TimerPeriod(hwnd, id)) return false;
  Deliver({hwnd, id});
  return true;
}

}  // namespace orvo::ui

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void*) {
  using namespace orvo::ui;
  Listen();
  auto* app = QCoreApplication::instance();
  if (!app) return 0;
  const UINT period = std::max<UINT>(elapse, 1);
  const auto due = Clock::now() + std::chrono::milliseconds(period);
  bool wake = false;
  {
    // Checked under the table's lock: a window destroyed after this drops
    // the timer in its destruction listener.
    orvo::platform::MutexLock lock(g_mutex);
    if (!IsWindow(hwnd)) return 0;
    g_timers[{hwnd, id}] = Timer{period, due};
    // Only a countdown that ends before the UI thread's next wake-up needs
    // the UI thread now; re-arming a watchdog does not.
    if (due < g_wakeAt) {
      g_wakeAt = due;
      wake = true;
    }
  }
  if (wake) QueueUiThreadCall(app, &Reschedule);
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!IsWindow(hwnd)) return FALSE;
  orvo::platform::MutexLock lock(orvo::ui::g_mutex);
  orvo::ui::g_timers.erase({hwnd, id});
  return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void* proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
