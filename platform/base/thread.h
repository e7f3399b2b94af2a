// Worker threads, waits, sleeps and locks in the class library's shape.
//
// There is no TerminateThread. A thread is stopped by clearing its alive
// flag; every blocking call of the layer made on that thread (socket and
// HTTP reads, renderer waits, Sleep) watches the flag it bound with
// BindAliveFlag and returns within about 100 ms once it is cleared.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/mutex.h"
#include "platform/base/wintypes.h"

using AFX_THREADPROC = UINT (*)(LPVOID);

constexpr int THREAD_PRIORITY_NORMAL = 0;

// A running or ended worker. AfxBeginThread hands out shared ownership, so
// a thread object stays valid for whoever keeps it, also after the thread
// ended (the class library's auto-delete made that a hazard).
class CWinThread {
 public:
  ~CWinThread();
  // TRUE while the thread function has not returned.
  BOOL IsRunning() const;
  // The thread function's result, or STILL_ACTIVE while it runs.
  DWORD ExitCode() const;
  std::thread::id ThreadId() const;

 private:
  friend std::shared_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, void*);
  friend DWORD WaitForThread(const std::shared_ptr<CWinThread>&, DWORD);
  struct State;
  std::shared_ptr<State> state_;
};
using CWinThreadPtr = std::shared_ptr<CWinThread>;

// Starts `proc(param)` on a new thread at once; the layer tracks it until
// it ends. The parameter block
// belongs to the thread from here on; when no thread can be started the
// result is null and the block stays the caller's.
CWinThreadPtr AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                             UINT stackSize = 0, DWORD createFlags = 0, void* security = nullptr);

// Waits up to `ms` for the thread to end: WAIT_OBJECT_0 or WAIT_TIMEOUT.
// A null thread counts as ended. On the UI thread the wait keeps serving
// messages that other threads send to its windows, so a worker blocked in
// SendMessageW never deadlocks a stop.
DWORD WaitForThread(const CWinThreadPtr& thread, DWORD ms);

// Waits for a thread that was asked to stop (its alive flag cleared): up
// to `firstWaitMs`, which it always should need, then on without end,
// saying so on standard error, because the thread may still use memory its
// owner would free. Serves sent messages like WaitForThread.
void WaitForStoppedThread(const CWinThreadPtr& thread, DWORD firstWaitMs = 2000);

void Sleep(DWORD ms);
DWORD GetTickCount();
DWORD timeGetTime();

namespace orvo::platform {

// Binds the alive flag the calling thread runs under: the thread is asked to
// stop when *flag != aliveValue. Pass nullptr to unbind.
void BindAliveFlag(const std::atomic<int>* flag, int aliveValue = 1);
// False once the bound flag was cleared or the process is shutting down.
bool ThreadAlive();
// Test seam: while set, AfxBeginThread starts nothing and answers null, as
// when the system has no thread to give.
void RefuseThreadStartsForTesting(bool refuse);

// Wakes at once the waits of the layer that the alive flag cannot end by
// itself (an HTTP transfer's socket poll), so the threads whose flags were
// just cleared notice now instead of at their next step. Whoever clears
// alive flags calls it after; without it the threads still notice within
// about 100 ms. RequestShutdown calls it.
void WakeBlockedWaits();
// Files `wake(context)` for WakeBlockedWaits while it lives. `wake` must
// not block; it may run on any thread, also while the wait is not waiting.
class BlockedWaitWaker {
 public:
  BlockedWaitWaker(void (*wake)(void*), void* context);
  ~BlockedWaitWaker();
  BlockedWaitWaker(const BlockedWaitWaker&) = delete;
  BlockedWaitWaker& operator=(const BlockedWaitWaker&) = delete;

 private:
  friend void WakeBlockedWaits();
  void (*wake_)(void*);
  void* context_;
};

// Asks every worker to stop (the UI loop ended).
void RequestShutdown();
bool ShutdownRequested();
// Waits up to `ms` until every thread started with AfxBeginThread ended
// (but the calling one, when it is such a thread); false when some still
// run. The program waits for them before it leaves its loop, so that no
// worker outlives static destruction.
bool WaitForAllThreads(DWORD ms);

// exit() called on a thread that AfxBeginThread started, before its
// function returned, runs `hook` on that thread first: exit() destroys the
// calling thread's thread-local objects before it runs any exit handler,
// so the hook comes before any static goes (those first used after
// start-up too). The UI layer sets it when its program starts (the
// program's end); null runs nothing.
void SetWorkerExitHook(void (*hook)());

// Hook the UI layer installs so that waits on the UI thread keep serving
// sent messages. Called repeatedly while waiting; must not block.
using WaitPump = void (*)();
void SetWaitPump(WaitPump pump);
void RunWaitPump();

// One step of a bounded wait that also ends with the calling thread's alive
// flag: false once that flag is cleared or `deadline` passed, else waits on
// `cv` (at most 50 ms, never past the deadline) and returns true. It is the
// body of a loop the caller writes out, so the thread-safety analysis sees
// the condition read under the lock:
//   while (!ready_) if (!WaitAliveStep(lock.native(), cv_, deadline)) break;
bool WaitAliveStep(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                   std::chrono::steady_clock::time_point deadline);

}  // namespace orvo::platform

// CRITICAL_SECTION as a recursive mutex (several users re-enter).
class CCriticalSection {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }
  std::recursive_mutex& native() { return mutex_; }

 private:
  std::recursive_mutex mutex_;
};

// A Win32-style event: manual or automatic reset, timed waits that also end
// when the calling thread's alive flag is cleared. Any thread may set, reset
// and wait; `mutex_` guards the state.
class CEvent {
 public:
  explicit CEvent(bool initiallySet = false, bool manualReset = false)
      : set_(initiallySet), manual_(manualReset) {}
  void SetEvent();
  void ResetEvent();
  // WAIT_OBJECT_0 when set, WAIT_TIMEOUT otherwise.
  DWORD Wait(DWORD ms);

 private:
  orvo::platform::Mutex mutex_;
  std::condition_variable cv_;
  bool set_ GUARDED_BY(mutex_);
  const bool manual_;
};
