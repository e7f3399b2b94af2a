#include "platform/ui/window/internal/ui_batch.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <thread>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/ui/window/internal/ui_thread_call.h"
#include "platform/ui/window/messages.h"

namespace orvo::ui {
namespace {

using Clock = std::chrono::steady_clock;

// Never destroyed: a worker may still ask while the process ends.
struct Batch {
  orvo::platform::Mutex mutex;
  std::vector<void (*)()> work GUARDED_BY(mutex);
  // A queued call is on its way (to that application) to run `work`.
  QCoreApplication* wakeQueuedFor GUARDED_BY(mutex) = nullptr;
  // The UI thread's tick is armed (for that application): it runs `work`.
  QCoreApplication* tickingFor GUARDED_BY(mutex) = nullptr;
  // The thread that asked last, and when a thread asked after another one.
  std::thread::id lastAsker GUARDED_BY(mutex);
  Clock::time_point askersMixed GUARDED_BY(mutex);
};

Batch& TheBatch() {
  static Batch* const batch = new Batch;
  return *batch;
}

// The UI thread's own record of how often it ran work; gaps count up to
// a second.
constexpr Clock::duration kLongGap = std::chrono::seconds(1);
Clock::time_point g_lastRun;
Clock::duration g_lastGap = kLongGap;
Clock::duration g_averageGap = kLongGap;

void Tick();

void Run(std::vector<void (*)()>& work) {
  const Clock::time_point now = Clock::now();
  // A running mean over the last eight runs or so.
  g_lastGap = std::min<Clock::duration>(now - g_lastRun, kLongGap);
  g_averageGap = (g_averageGap * 7 + g_lastGap) / 8;
  g_lastRun = now;
  for (auto run : work) run();
}

void ArmTick(QCoreApplication* app) { QTimer::singleShot(kUiBatchPeriod, app, &Tick); }

// Batches pay only while several workers ask: one thread that waits for
// each of its requests to run (a playback view hands over every picture so)
// would get one request through per tick instead of each at once, and one
// that does not wait asks no more often than it would be served.
bool SeveralAskers() REQUIRES(TheBatch().mutex) {
  return Clock::now() - TheBatch().askersMixed < 2 * kUiBatchPeriod;
}

// Runs what was asked for at once (after a quiet spell), and starts the
// tick when the requests come faster than its period.
void RunQueued() {
  auto* app = QCoreApplication::instance();
  std::vector<void (*)()> work;
  {
    orvo::platform::MutexLock lock(TheBatch().mutex);
    TheBatch().wakeQueuedFor = nullptr;
    work.swap(TheBatch().work);
  }
  Run(work);
  // Busy: the requests came often of late and still do.
  if (!app || g_averageGap >= kUiBatchPeriod / 2 || g_lastGap >= kUiBatchPeriod / 2) return;
  {
    orvo::platform::MutexLock lock(TheBatch().mutex);
    if (TheBatch().tickingFor == app || !SeveralAskers()) return;
    TheBatch().tickingFor = app;
  }
  ArmTick(app);
}

// Runs what came in since the last run; a tick that finds nothing ends the
// batching until requests come fast again.
void Tick() {
  auto* app = QCoreApplication::instance();
  std::vector<void (*)()> work;
  {
    orvo::platform::MutexLock lock(TheBatch().mutex);
    work.swap(TheBatch().work);
    // Requests made while the work runs (a handler may run a modal loop)
    // wake the UI thread themselves.
    TheBatch().tickingFor = nullptr;
    if (work.empty() || !app) return;
  }
  Run(work);
  {
    orvo::platform::MutexLock lock(TheBatch().mutex);
    if (TheBatch().tickingFor == app || !SeveralAskers()) return;
    TheBatch().tickingFor = app;
  }
  ArmTick(app);
}

}  // namespace

bool UiBatchTickingForTesting() {
  orvo::platform::MutexLock lock(TheBatch().mutex);
  return TheBatch().tickingFor != nullptr;
}

void RequestUiWork(void (*work)()) {
  auto* app = QCoreApplication::instance();
  if (!app) return;
  // The UI thread's own requests (a handler posting) wake nobody.
  const bool fromWorker = !IsUiThread();
  {
    orvo::platform::MutexLock lock(TheBatch().mutex);
    if (fromWorker && TheBatch().lastAsker != std::this_thread::get_id()) {
      TheBatch().lastAsker = std::this_thread::get_id();
      TheBatch().askersMixed = Clock::now();
    }
    auto& pending = TheBatch().work;
    if (std::find(pending.begin(), pending.end(), work) == pending.end()) pending.push_back(work);
    // A call queued or a tick armed for an application that has gone never
    // runs.
    if (TheBatch().wakeQueuedFor == app || TheBatch().tickingFor == app) return;
    TheBatch().wakeQueuedFor = app;
  }
  QueueUiThreadCall(app, &RunQueued);
}

}  // namespace orvo::ui
