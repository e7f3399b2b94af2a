// The UI thread's queue of posted messages: one FIFO for every thread that
// posts, drained on the UI thread through the same dispatch path as input
// and timers.
#include <QCoreApplication>
#include <deque>
#include <functional>
#include <string>
#include <mutex>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/internal/posted_queue.h"
#include "platform/ui/window/internal/ui_batch.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/window_registry.h"

namespace orvo::ui {
namespace {

struct Posted {
  MSG msg;
  std::function<void()> disposer;
};

// As many posted messages as the queue holds; a post beyond fails. Windows
// puts the same bound on a thread's queue: without it a peer whose
// records each post a message (an analytics report of thousands of
// events) fills memory faster than the UI thread empties the queue.
constexpr std::size_t kPostedQueueQuota = 10000;

orvo::platform::Mutex g_mutex;
std::deque<Posted> g_queue GUARDED_BY(g_mutex);
bool g_wakePending GUARDED_BY(g_mutex) = false;
bool g_closed GUARDED_BY(g_mutex) = false;

void RunDisposers(std::vector<std::function<void()>>& disposers) {
  for (auto& dispose : disposers) {
    if (dispose) dispose();
  }
}

void Drain();

void WakeLocked() REQUIRES(g_mutex) {
  if (g_wakePending) return;
  auto* app = QCoreApplication::instance();
  if (!app) return;
  g_wakePending = true;
  RequestUiWork(&Drain);
}

// Delivers what was queued when it started; later posts wait for the next
// turn, so a message that posts itself again never starves Qt's events.
void Drain() {
  std::size_t count;
  {
    orvo::platform::MutexLock lock(g_mutex);
    g_wakePending = false;
    count = g_queue.size();
  }
  for (; count > 0; --count) {
    Posted next;
    {
      orvo::platform::MutexLock lock(g_mutex);
      if (g_queue.empty()) return;
      next = std::move(g_queue.front());
      g_queue.pop_front();
    }
    if (!WindowExists(next.msg.hwnd)) {
      if (next.disposer) next.disposer();  // the window went: dropped
      continue;
    }
    DispatchInput(next.msg);
  }
  orvo::platform::MutexLock lock(g_mutex);
  if (!g_queue.empty()) WakeLocked();
}

void Purge(HWND hwnd) {
  std::vector<std::function<void()>> disposers;
  {
    orvo::platform::MutexLock lock(g_mutex);
    for (auto it = g_queue.begin(); it != g_queue.end();) {
      if (it->msg.hwnd == hwnd) {
        disposers.push_back(std::move(it->disposer));
        it = g_queue.erase(it);
      } else {
        ++it;
      }
    }
  }
  RunDisposers(disposers);
}

void Listen() {
  static std::once_flag once;
  std::call_once(once, [] { AddDestroyListener(&Purge); });
}

}  // namespace

bool PostMessageWithDisposer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::function<void()> disposer) {
  Listen();
  orvo::platform::MutexLock lock(g_mutex);
  // Checked under the queue's lock: a destruction after this purges the
  // entry and runs its disposer.
  if (g_closed || !QCoreApplication::instance() || !WindowExists(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (g_queue.size() >= kPostedQueueQuota) {
    static orvo::platform::DiagRateLimit* const limit = new orvo::platform::DiagRateLimit(1, 10000);  // never destroyed
    limit->Line(orvo::platform::DiagLevel::kWarning, {},
                L"Posted messages: the queue is full, a message is dropped (" + std::to_wstring(msg) + L")");
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  g_queue.push_back(Posted{MSG{hwnd, msg, wParam, lParam}, std::move(disposer)});
  WakeLocked();
  return true;
}

bool FindPostedMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  const bool anyNumber = first == 0 && last == 0;
  orvo::platform::MutexLock lock(g_mutex);
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (hwnd && it->msg.hwnd != hwnd) continue;
    if (!anyNumber && (it->msg.message < first || it->msg.message > last)) continue;
    *msg = it->msg;
    if (remove) g_queue.erase(it);
    return true;
  }
  return false;
}

void ClosePostedQueue() {
  std::vector<std::function<void()>> disposers;
  {
    orvo::platform::MutexLock lock(g_mutex);
    g_closed = true;
    for (auto& posted : g_queue) disposers.push_back(std::move(posted.disposer));
    g_queue.clear();
  }
  RunDisposers(disposers);
}

}  // namespace orvo::ui

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return orvo::ui::PostMessageWithDisposer(hwnd, msg, wParam, lParam, nullptr) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  LRESULT result = 0;
  orvo::ui::CallWindowProcedure(*msg, &result);
  return result;
}
