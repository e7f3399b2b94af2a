/*
 * Delivers window messages on the UI thread. Posted messages become queued calls on a dispatcher
 * object that lives on that thread, and they pass the pre-translate chain before the window
 * procedure. A send from another thread is put in a shared queue, and ServeSentMessages drains
 * that queue on the UI thread, either as a queued call or as the platform's wait pump. Meanwhile
 * the sender blocks on a condition variable until its entry leaves Pending. CancelSendsTo and
 * EndUiLoop release blocked senders by marking their entries NotDelivered, and a send made on the
 * UI thread itself calls the window procedure directly.
 */
#include "platform/ui/message_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/base/debug_output.h"
#include "platform/base/thread.h"
#include "platform/ui/surface.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/wnd.h"

namespace orvo::ui {
namespace {

// One cross-thread send, shared by the sender and the UI thread so either may finish with it
// first; result and state are written under g_sentMutex.
struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  // Pending until served; Done carries the result; NotDelivered means the window was gone, the
  // send was cancelled or the loop ended.
  enum class State { Pending, Done, NotDelivered } state = State::Pending;
};

std::mutex g_sentMutex;
std::condition_variable g_sentDone;
std::deque<std::shared_ptr<SentMessage>> g_sentQueue;
// Set by EndUiLoop; from then on posts, sends and queued calls are refused.
std::atomic<bool> g_loopEnded{false};

// The object whose thread runs queued calls: the UI thread.
QObject* g_dispatcher = nullptr;
std::once_flag g_dispatcherOnce;

// Created once; moving it to the application's thread makes queued calls on it run there. If no
// application exists yet, it stays on the creating thread.
QObject* TheDispatcher() {
  std::call_once(g_dispatcherOnce, [] {
    g_dispatcher = new QObject();
    if (auto* app = QCoreApplication::instance()) g_dispatcher->moveToThread(app->thread());
    orvo::platform::SetWaitPump(&ServeSentMessages);
  });
  return g_dispatcher;
}

// Every waiting sender wakes and checks its own entry's state, hence notify_all.
void Complete(const std::shared_ptr<SentMessage>& m, SentMessage::State state, LRESULT result) {
  std::lock_guard<std::mutex> lock(g_sentMutex);
  m->result = result;
  m->state = state;
  g_sentDone.notify_all();
}

// Posted messages pass the PreTranslateMessage chain (target, then its
// parents) before the target's window procedure.
void DeliverPosted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* target = LookupWindow(hwnd);
  if (!target) return;  // The window is gone: the message is dropped.
  MSG queued{hwnd, msg, wParam, lParam};
  // A pre-translate handler that takes the message keeps it from the window procedure.
  if (CWnd::WalkPreTranslate(&queued)) return;
  // The chain may have destroyed the window, so it is looked up again.
  if (!WindowExists(hwnd)) return;
  target->WindowProc(msg, wParam, lParam);
}

}  // namespace

bool IsUiThread() {
  auto* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void InitializeUiThread() { TheDispatcher(); }

// On other threads the call is queued, and it is silently dropped when there is no application or
// the loop has ended.
void RunOnUiThread(std::function<void()> fn) {
  if (IsUiThread()) {
    fn();
    return;
  }
  if (!QCoreApplication::instance() || g_loopEnded) return;
  QMetaObject::invokeMethod(TheDispatcher(), std::move(fn), Qt::QueuedConnection);
}

// The lock is held only to pop an entry, so the window procedure runs unlocked and may itself
// send, post or cancel. Entries are served in arrival order.
void ServeSentMessages() {
  if (!IsUiThread()) return;
  for (;;) {
    std::shared_ptr<SentMessage> next;
    {
      std::lock_guard<std::mutex> lock(g_sentMutex);
      if (g_sentQueue.empty()) return;
      next = g_sentQueue.front();
      g_sentQueue.pop_front();
    }
    CWnd* target = LookupWindow(next->hwnd);
    if (!target) {
      Complete(next, SentMessage::State::NotDelivered, 0);
      continue;
    }
    const LRESULT result = target->WindowProc(next->msg, next->wParam, next->lParam);
    Complete(next, SentMessage::State::Done, result);
  }
}

std::size_t PendingSendCount() {
  std::lock_guard<std::mutex> lock(g_sentMutex);
  return g_sentQueue.size();
}

// Entries already popped by ServeSentMessages are not affected; their senders get the served
// result.
void CancelSendsTo(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_sentMutex);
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

// The flag is set before the queue is cleared under the lock, so a sender either is cleared here
// or sees the flag in its own locked check.
void EndUiLoop() {
  g_loopEnded = true;
  orvo::platform::RequestShutdown();
  std::lock_guard<std::mutex> lock(g_sentMutex);
  for (auto& m : g_sentQueue) m->state = SentMessage::State::NotDelivered;
  g_sentQueue.clear();
  g_sentDone.notify_all();
}

// Returns whether the window procedure ran; *result stays 0 on any failure.
bool SendMessageDelivered(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (result) *result = 0;
  if (IsUiThread()) {
    CWnd* target = LookupWindow(hwnd);
    if (!target) return false;
    const LRESULT r = target->WindowProc(msg, wParam, lParam);
    if (result) *result = r;
    return true;
  }
  if (g_loopEnded || !QCoreApplication::instance()) return false;
  if (HoldsSurfaceLock()) {
    // The UI thread may need that surface to serve the message: waiting
    // would hang both threads.
    OutputDebugStringW(L"SendMessage refused: the sending thread holds a window surface (a DC)\n");
    return false;
  }
  // Shared ownership keeps the entry alive whichever of sender and server finishes with it last.
  auto m = std::make_shared<SentMessage>(SentMessage{hwnd, msg, wParam, lParam});
  {
    // The window is looked up under the queue's lock: a destruction either
    // came before (not delivered now) or cancels this entry after.
    std::lock_guard<std::mutex> lock(g_sentMutex);
    if (g_loopEnded || !WindowExists(hwnd)) return false;
    g_sentQueue.push_back(m);
  }
  // One queued serve per send; a serve that finds the queue already drained returns at once.
  QMetaObject::invokeMethod(TheDispatcher(), [] { ServeSentMessages(); }, Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(g_sentMutex);
  // No timeout: the wait ends only when the entry is served, cancelled or cleared at loop end.
  g_sentDone.wait(lock, [&] { return m->state != SentMessage::State::Pending; });
  if (m->state != SentMessage::State::Done) return false;
  if (result) *result = m->result;
  return true;
}

}  // namespace orvo::ui

// The window is checked again at delivery, so a message to a window destroyed meanwhile is
// dropped.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!orvo::ui::WindowExists(hwnd) || orvo::ui::g_loopEnded || !QCoreApplication::instance()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  QMetaObject::invokeMethod(
      orvo::ui::TheDispatcher(), [=] { orvo::ui::DeliverPosted(hwnd, msg, wParam, lParam); }, Qt::QueuedConnection);
  return TRUE;
}

// A failed send returns 0 like a handler may, so only GetLastError tells them apart.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  const bool delivered = orvo::ui::SendMessageDelivered(hwnd, msg, wParam, lParam, &result);
  SetLastError(delivered ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE);
  return result;
}
