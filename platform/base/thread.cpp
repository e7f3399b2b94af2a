#include "platform/base/thread.h"

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/diagnostics.h"

namespace {

thread_local const std::atomic<int>* t_aliveFlag = nullptr;
thread_local int t_aliveValue = 1;
std::atomic<bool> g_shutdown{false};
std::atomic<orvo::platform::WaitPump> g_waitPump{nullptr};
std::atomic<bool> g_refuseThreads{false};
// Set on the threads AfxBeginThread starts.
thread_local bool t_layerThread = false;
std::atomic<void (*)()> g_workerExitHook{nullptr};

// Made first on every thread AfxBeginThread starts, so it goes last of the
// thread's thread-local objects. Gone before the thread function returned:
// exit() was called on the thread, and nothing else of the process has
// gone yet.
struct WorkerExitWatch {
  bool returned = false;
  ~WorkerExitWatch() {
    if (returned) return;
    if (auto hook = g_workerExitHook.load()) hook();
  }
};
thread_local WorkerExitWatch t_exitWatch;

// Threads started through the layer. A thread whose function returned
// still tears down its thread-local state (decoder contexts, Qt's font
// caches, the TLS library's error state) before it is gone; it counts as
// alive until a reaper thread has joined it, so a program that waited for
// its threads does not end while one of them still frees its state, and no
// caller ever blocks in a join (the waits stay bounded). Never destroyed: a
// worker's last step still files itself here, and a process may end (a test
// program, a call to exit()) while that step runs.
struct LiveThreads {
  orvo::platform::Mutex mutex;
  std::condition_variable changed;  // `count` went down
  std::condition_variable toReap;   // `returned` has threads
  int count GUARDED_BY(mutex) = 0;  // started and not yet joined
  bool reaperStarted GUARDED_BY(mutex) = false;
  std::map<std::thread::id, std::thread> running GUARDED_BY(mutex);
  std::vector<std::thread> returned GUARDED_BY(mutex);
};

// The wakers of blocked waits. Never destroyed, as `Live`.
struct BlockedWaits {
  orvo::platform::Mutex mutex;
  std::vector<const orvo::platform::BlockedWaitWaker*> wakers GUARDED_BY(mutex);
};

BlockedWaits& Waits() {
  static BlockedWaits* const waits = new BlockedWaits;
  return *waits;
}

LiveThreads& Live() {
  static LiveThreads* const live = new LiveThreads;
  return *live;
}

// The reaper: joins each thread whose function returned (a wait for its
// thread-local teardown alone) and counts it out. Runs to the process's end.
void ReapReturnedThreads() {
  LiveThreads& live = Live();
  for (;;) {
    std::vector<std::thread> returned;
    {
      orvo::platform::MutexLock lock(live.mutex);
      while (live.returned.empty()) live.toReap.wait(lock.native());
      returned.swap(live.returned);
    }
    for (std::thread& thread : returned) thread.join();
    orvo::platform::MutexLock lock(live.mutex);
    live.count -= static_cast<int>(returned.size());
    live.changed.notify_all();
  }
}

}  // namespace

struct CWinThread::State {
  orvo::platform::Mutex mutex;
  std::condition_variable done;
  bool finished GUARDED_BY(mutex) = false;
  DWORD exitCode GUARDED_BY(mutex) = STILL_ACTIVE;
  std::thread::id id GUARDED_BY(mutex);
};

CWinThread::~CWinThread() = default;

BOOL CWinThread::IsRunning() const {
  orvo::platform::MutexLock lock(state_->mutex);
  return !state_->finished;
}

DWORD CWinThread::ExitCode() const {
  orvo::platform::MutexLock lock(state_->mutex);
  return state_->finished ? state_->exitCode : STILL_ACTIVE;
}

std::thread::id CWinThread::ThreadId() const {
  orvo::platform::MutexLock lock(state_->mutex);
  return state_->id;
}

CWinThreadPtr AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT, DWORD, void*) {
  if (g_refuseThreads) return nullptr;
  auto thread = std::shared_ptr<CWinThread>(new CWinThread());
  thread->state_ = std::make_shared<CWinThread::State>();
  auto state = thread->state_;
  orvo::platform::MutexLock lock(state->mutex);
  // Held until the new thread is filed under `running`, where its last step
  // looks for it.
  orvo::platform::MutexLock live(Live().mutex);
  std::thread worker;
  try {
    ++Live().count;
    if (!Live().reaperStarted) {
      std::thread(ReapReturnedThreads).detach();
      Live().reaperStarted = true;
    }
    // The new thread speaks for the same subject as the one that started it
    // (a view's stream threads name its camera) until it sets its own.
    worker = std::thread([state, proc, param, tag = orvo::platform::CurrentDiagnosticTag()] {
      t_layerThread = true;
      t_exitWatch.returned = false;
      const orvo::platform::DiagnosticTagScope subject(tag);
      const DWORD code = proc(param);
      t_exitWatch.returned = true;
      {
        orvo::platform::MutexLock done(state->mutex);
        state->finished = true;
        state->exitCode = code;
        state->done.notify_all();
      }
      LiveThreads& threads = Live();
      orvo::platform::MutexLock live(threads.mutex);
      // Filed before its starter let go of this lock.
      const auto self = threads.running.find(std::this_thread::get_id());
      threads.returned.push_back(std::move(self->second));
      threads.running.erase(self);
      threads.toReap.notify_one();
    });
  } catch (const std::system_error&) {
    --Live().count;
    // No thread could be had: null, as the class library answers; the
    // parameter block still belongs to the caller.
    return nullptr;
  }
  state->id = worker.get_id();
  Live().running.emplace(worker.get_id(), std::move(worker));
  return thread;
}

DWORD WaitForThread(const CWinThreadPtr& thread, DWORD ms) {
  if (!thread) return WAIT_OBJECT_0;
  auto& state = *thread->state_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
  for (;;) {
    {
      orvo::platform::MutexLock lock(state.mutex);
      if (state.finished) return WAIT_OBJECT_0;
    }
    // Short steps, so that the UI thread keeps serving the messages that the
    // awaited worker may be sending it.
    orvo::platform::RunWaitPump();
    orvo::platform::MutexLock lock(state.mutex);
    if (state.finished) return WAIT_OBJECT_0;
    if (ms != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    state.done.wait_for(lock.native(), std::chrono::milliseconds(5));
  }
}

void WaitForStoppedThread(const CWinThreadPtr& thread, DWORD firstWaitMs) {
  if (WaitForThread(thread, firstWaitMs) == WAIT_OBJECT_0) return;
  CString line;
  line.Format(L"A stopped thread is still running after %u ms; waiting for it to end\n",
              static_cast<unsigned>(firstWaitMs));
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {}, line.GetString());
  WaitForThread(thread, INFINITE);
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, {}, L"The stopped thread has ended");
}

void Sleep(DWORD ms) {
  // A sleeping worker still notices that it was asked to stop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  while (orvo::platform::ThreadAlive()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(20)));
  }
}

DWORD GetTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(static_cast<unsigned long long>(ts.tv_sec) * 1000ULL + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL);
}

DWORD timeGetTime() { return GetTickCount(); }

namespace orvo::platform {

void RefuseThreadStartsForTesting(bool refuse) { g_refuseThreads = refuse; }

void SetWorkerExitHook(void (*hook)()) { g_workerExitHook = hook; }

void BindAliveFlag(const std::atomic<int>* flag, int aliveValue) {
  t_aliveFlag = flag;
  t_aliveValue = aliveValue;
}

bool ThreadAlive() {
  if (g_shutdown.load(std::memory_order_relaxed)) return false;
  return !t_aliveFlag || t_aliveFlag->load(std::memory_order_relaxed) == t_aliveValue;
}

bool WaitAliveStep(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                   std::chrono::steady_clock::time_point deadline) {
  if (!ThreadAlive()) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline) return false;
  cv.wait_for(lock, std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(50)));
  return true;
}

BlockedWaitWaker::BlockedWaitWaker(void (*wake)(void*), void* context) : wake_(wake), context_(context) {
  MutexLock lock(Waits().mutex);
  Waits().wakers.push_back(this);
}

BlockedWaitWaker::~BlockedWaitWaker() {
  MutexLock lock(Waits().mutex);
  auto& wakers = Waits().wakers;
  wakers.erase(std::find(wakers.begin(), wakers.end(), this));
}

void WakeBlockedWaits() {
  // Under the lock, so no waker is filed away (and its wait gone) while it
  // runs.
  MutexLock lock(Waits().mutex);
  for (const BlockedWaitWaker* waker : Waits().wakers) waker->wake_(waker->context_);
}

void RequestShutdown() {
  g_shutdown = true;
  WakeBlockedWaits();
}

bool WaitForAllThreads(DWORD ms) {
  // A worker that waits (it called exit()) does not wait for itself.
  const int self = t_layerThread ? 1 : 0;
  LiveThreads& live = Live();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  orvo::platform::MutexLock lock(live.mutex);
  while (live.count > self) {
    if (live.changed.wait_until(lock.native(), deadline) == std::cv_status::timeout) return live.count <= self;
  }
  return true;
}
bool ShutdownRequested() { return g_shutdown; }

void SetWaitPump(WaitPump pump) { g_waitPump = pump; }
void RunWaitPump() {
  if (auto pump = g_waitPump.load()) pump();
}

}  // namespace orvo::platform

void CEvent::SetEvent() {
  orvo::platform::MutexLock lock(mutex_);
  set_ = true;
  cv_.notify_all();
}

void CEvent::ResetEvent() {
  orvo::platform::MutexLock lock(mutex_);
  set_ = false;
}

DWORD CEvent::Wait(DWORD ms) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms == INFINITE ? 24L * 3600 * 1000 : ms);
  orvo::platform::MutexLock lock(mutex_);
  while (!set_) {
    if (!orvo::platform::WaitAliveStep(lock.native(), cv_, deadline)) return WAIT_TIMEOUT;
  }
  if (!manual_) set_ = false;
  return WAIT_OBJECT_0;
}
