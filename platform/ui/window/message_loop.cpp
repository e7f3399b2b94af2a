#include "platform/ui/window/message_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/base/thread.h"
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/internal/posted_queue.h"
#include "platform/ui/window/internal/ui_thread_call.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/window_registry.h"

namespace orvo::ui {
namespace {

// Messages sent from other threads wait in one queue for the UI thread;
// the queue and each message's outcome are guarded by g_sentMutex, and the
// sender waits on g_sentDone for the outcome.
orvo::platform::Mutex g_sentMutex;
std::condition_variable g_sentDone;

struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result GUARDED_BY(g_sentMutex) = 0;
  enum class State { Pending, Done, NotDelivered } state GUARDED_BY(g_sentMutex) = State::Pending;
};

std::deque<std::shared_ptr<SentMessage>> g_sentQueue GUARDED_BY(g_sentMutex);
// The sends the UI thread is serving now, the innermost last (a handler may
// run a loop that serves more).
std::vector<std::shared_ptr<SentMessage>> g_serving GUARDED_BY(g_sentMutex);
std::atomic<bool> g_loopEnded{false};
std::atomic<void (*)()> g_beforeSendQueued{nullptr};

// The object whose thread runs queued calls: the UI thread.
QObject* g_dispatcher = nullptr;
std::once_flag g_dispatcherOnce;

QObject* TheDispatcher() {
  std::call_once(g_dispatcherOnce, [] {
    g_dispatcher = new QObject();
    if (auto* app = QCoreApplication::instance()) g_dispatcher->moveToThread(app->thread());
    // Before any send is queued: the UI thread's waits serve sends from here on.
    orvo::platform::SetWaitPump(&ServeSentMessages);
    AddDestroyListener(&CancelSendsTo);
  });
  return g_dispatcher;
}

void Complete(const std::shared_ptr<SentMessage>& m, SentMessage::State state, LRESULT result) {
  orvo::platform::MutexLock lock(g_sentMutex);
  if (const auto it = std::find(g_serving.begin(), g_serving.end(), m); it != g_serving.end()) g_serving.erase(it);
  m->result = result;
  m->state = state;
  g_sentDone.notify_all();
}

// A worker's wait for its sent message, in steps that watch its alive
// flag: once asked to stop it takes the message back if the UI thread has
// not begun to serve it (false). A message being served is waited for,
// since its handler may still read what lParam points to.
bool WaitForSent(orvo::platform::MutexLock& lock, const std::shared_ptr<SentMessage>& m) REQUIRES(g_sentMutex) {
  while (m->state == SentMessage::State::Pending) {
    if (!orvo::platform::ThreadAlive()) {
      if (const auto it = std::find(g_sentQueue.begin(), g_sentQueue.end(), m); it != g_sentQueue.end()) {
        g_sentQueue.erase(it);
        return false;
      }
      while (m->state == SentMessage::State::Pending) g_sentDone.wait(lock.native());
      break;
    }
    g_sentDone.wait_for(lock.native(), std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

bool IsUiThread() {
  // Asked for every picture a worker draws: each thread remembers its
  // answer for the application it asked about (a thread's UI-ness only
  // changes with the application), so Qt's own thread lookup runs once
  // per thread and application.
  thread_local const QCoreApplication* t_askedFor = nullptr;
  thread_local bool t_isUi = false;
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  if (app != t_askedFor) {
    t_isUi = QThread::currentThread() == app->thread();
    t_askedFor = app;
  }
  return t_isUi;
}

void InitializeUiThread() { TheDispatcher(); }

void ServeSentMessages() {
  if (!IsUiThread()) return;
  for (;;) {
    std::shared_ptr<SentMessage> next;
    {
      orvo::platform::MutexLock lock(g_sentMutex);
      if (g_sentQueue.empty()) return;
      next = g_sentQueue.front();
      g_sentQueue.pop_front();
      g_serving.push_back(next);
    }
    LRESULT result = 0;
    const bool delivered = CallWindowProcedure(MSG{next->hwnd, next->msg, next->wParam, next->lParam}, &result);
    Complete(next, delivered ? SentMessage::State::Done : SentMessage::State::NotDelivered, result);
  }
}

void SetBeforeSendQueuedHook(void (*hook)()) { g_beforeSendQueued = hook; }

std::size_t PendingSendCount() {
  orvo::platform::MutexLock lock(g_sentMutex);
  return g_sentQueue.size();
}

void CancelSendsTo(HWND hwnd) {
  orvo::platform::MutexLock lock(g_sentMutex);
  for (auto it = g_sentQueue.begin(); it != g_sentQueue.end();) {
    if ((*it)->hwnd == hwnd) {
      (*it)->state = SentMessage::State::NotDelivered;
      it = g_sentQueue.erase(it);
    } else {
      ++it;
    }
  }
  g_sentDone.notify_all();
}

void EndUiLoop() {
  const bool onUiThread = IsUiThread();
  g_loopEnded = true;
  orvo::platform::RequestShutdown();
  ClosePostedQueue();
  orvo::platform::MutexLock lock(g_sentMutex);
  for (auto& m : g_sentQueue) m->state = SentMessage::State::NotDelivered;
  g_sentQueue.clear();
  // On the UI thread no handler of a send it was serving goes on: the loops
  // have returned, or exit() was called inside one. Its sender is released
  // (from another thread's exit() the UI thread may still be inside one,
  // reading what its lParam points to: that sender waits for it).
  if (onUiThread) {
    for (auto& m : g_serving) m->state = SentMessage::State::NotDelivered;
    g_serving.clear();
  }
  g_sentDone.notify_all();
}

bool SendMessageDelivered(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (result) *result = 0;
  if (IsUiThread()) {
    LRESULT r = 0;
    if (!CallWindowProcedure(MSG{hwnd, msg, wParam, lParam}, &r)) return false;
    if (result) *result = r;
    return true;
  }
  if (g_loopEnded || !QCoreApplication::instance()) return false;
  if (HoldsSurfaceLock()) {
    // The UI thread may need that surface to serve the message: waiting
    // would hang both threads.
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {},
                             L"SendMessage refused: the sending thread holds a window surface (a DC)\n");
    return false;
  }
  QObject* dispatcher = TheDispatcher();
  auto m = std::make_shared<SentMessage>(SentMessage{hwnd, msg, wParam, lParam});
  if (auto hook = g_beforeSendQueued.load()) hook();
  {
    // The window is looked up under the queue's lock: a destruction either
    // came before (not delivered now) or cancels this entry after.
    orvo::platform::MutexLock lock(g_sentMutex);
    if (g_loopEnded || !WindowExists(hwnd)) return false;
    g_sentQueue.push_back(m);
  }
  QueueUiThreadCall(dispatcher, &ServeSentMessages);
  orvo::platform::MutexLock lock(g_sentMutex);
  if (!WaitForSent(lock, m)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kDebug, {},
                             L"SendMessage withdrawn: the sending thread was asked to stop\n");
    return false;
  }
  if (m->state != SentMessage::State::Done) return false;
  if (result) *result = m->result;
  return true;
}

}  // namespace orvo::ui

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  const bool delivered = orvo::ui::SendMessageDelivered(hwnd, msg, wParam, lParam, &result);
  SetLastError(delivered ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE);
  return result;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg || !orvo::ui::IsUiThread()) return FALSE;
  orvo::ui::ServeSentMessages();  // a peek serves sent messages, as every wait does
  return orvo::ui::FindPostedMessage(msg, hwnd, first, last, (remove & PM_REMOVE) != 0);
}
