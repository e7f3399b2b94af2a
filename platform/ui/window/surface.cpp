#include "platform/ui/window/surface.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/base/thread.h"
#include "platform/ui/window/internal/ui_batch.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/thread_rules.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/window_widget.h"

namespace orvo::ui {
namespace {

QImage BlankImage(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

thread_local int t_surfaceLocks = 0;
// Windows a thread asked to present while it held a surface lock.
thread_local std::vector<HWND> t_deferredPresents;
constexpr auto kLockStep = std::chrono::milliseconds(50);

// Windows whose surfaces workers drew into and the UI thread has yet to
// present. They cross to the UI thread under this lock, so the queued call
// that wakes it carries nothing of its own. Never destroyed: a worker may
// still draw while the process ends.
struct PendingPresents {
  orvo::platform::Mutex mutex;
  std::vector<HWND> windows GUARDED_BY(mutex);
};

PendingPresents& Pending() {
  static PendingPresents* const pending = new PendingPresents;
  return *pending;
}

void PresentPending();

void RequestPresent(HWND hwnd) {
  auto* app = QCoreApplication::instance();
  if (!app) return;
  bool wake;
  {
    orvo::platform::MutexLock lock(Pending().mutex);
    auto& windows = Pending().windows;
    // A wake is already on its way while the list holds anything.
    wake = windows.empty();
    if (std::find(windows.begin(), windows.end(), hwnd) == windows.end()) windows.push_back(hwnd);
  }
  if (wake) RequestUiWork(&PresentPending);
}

void PresentPending() {
  std::vector<HWND> windows;
  {
    orvo::platform::MutexLock lock(Pending().mutex);
    windows.swap(Pending().windows);
  }
  for (HWND hwnd : windows) {
    auto* widget = WidgetOf(hwnd);
    if (widget && !widget->painting()) widget->Present();
  }
}

}  // namespace

bool SurfaceMutex::FreeForCurrentThread() { return depth_ == 0 || owner_ == std::this_thread::get_id(); }

void SurfaceMutex::lock() {
  orvo::platform::MutexLock guard(mutex_);
  while (!FreeForCurrentThread()) released_.wait(guard.native());
  owner_ = std::this_thread::get_id();
  ++depth_;
}

bool SurfaceMutex::try_lock() {
  orvo::platform::MutexLock guard(mutex_);
  if (!FreeForCurrentThread()) return false;
  owner_ = std::this_thread::get_id();
  ++depth_;
  return true;
}

bool SurfaceMutex::try_lock_for(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  orvo::platform::MutexLock guard(mutex_);
  while (!FreeForCurrentThread()) {
    if (released_.wait_until(guard.native(), deadline) == std::cv_status::timeout && !FreeForCurrentThread()) {
      return false;
    }
  }
  owner_ = std::this_thread::get_id();
  ++depth_;
  return true;
}

bool SurfaceMutex::HeldByCurrentThread() {
  orvo::platform::MutexLock guard(mutex_);
  return depth_ > 0 && owner_ == std::this_thread::get_id();
}

void SurfaceMutex::unlock() {
  orvo::platform::MutexLock guard(mutex_);
  if (--depth_ == 0) {
    owner_ = std::thread::id();
    released_.notify_all();
  }
}

namespace {

// A worker's wait for a surface: in steps that watch its alive flag, so a
// stopped worker draws nothing, whether it was stopped before or while
// waiting. False when it was stopped.
bool LockOnWorker(std::unique_lock<SurfaceMutex>& lock) {
  do {
    if (!orvo::platform::ThreadAlive()) return false;
  } while (!lock.try_lock_for(kLockStep));
  return true;
}

}  // namespace

// The analysis cannot follow the lock into the unique_lock; the
// constructors' and destructor's annotations state what they do.
SurfaceLock::SurfaceLock(WindowSurface& surface) NO_THREAD_SAFETY_ANALYSIS : SurfaceLock(surface, nullptr) {}

SurfaceLock::SurfaceLock(WindowSurface& surface, HWND window) NO_THREAD_SAFETY_ANALYSIS
    : surface_(surface),
      lock_(surface.mutex_, std::defer_lock) {
  if (!IsUiThread()) {
    if (!LockOnWorker(lock_)) return;
  } else if (!window) {
    lock_.lock();
  } else {
    // Asked before trying: a holder that lets go after a failed try sees
    // it (the surface's own mutex orders the two).
    surface.presentWhenReleased_ = window;
    if (!lock_.try_lock()) return;
    HWND asked = window;
    surface.presentWhenReleased_.compare_exchange_strong(asked, nullptr);
  }
  ++t_surfaceLocks;
}

SurfaceLock::~SurfaceLock() NO_THREAD_SAFETY_ANALYSIS {
  if (!lock_.owns_lock()) return;
  lock_.unlock();
  --t_surfaceLocks;
  surface_.PresentIfAsked();
  if (t_surfaceLocks > 0) return;
  std::vector<HWND> windows;
  windows.swap(t_deferredPresents);
  for (HWND hwnd : windows) RequestPresent(hwnd);
}

bool HoldsSurfaceLock() { return t_surfaceLocks > 0; }

WindowSurface::WindowSurface(int width, int height) : image_(BlankImage(width, height)) {}

QImage& WindowSurface::image() {
  if (kThreadChecks && !mutex_.HeldByCurrentThread()) {
    ThreadRuleBroken("WindowSurface::image() without the surface's lock (take a SurfaceLock)");
  }
  return image_;
}

QImage WindowSurface::Copy() {
  mutex_.lock();
  QImage copy = image_;
  mutex_.unlock();
  PresentIfAsked();
  return copy;
}

int WindowSurface::width() {
  mutex_.lock();
  const int width = image_.width();
  mutex_.unlock();
  PresentIfAsked();
  return width;
}

int WindowSurface::height() {
  mutex_.lock();
  const int height = image_.height();
  mutex_.unlock();
  PresentIfAsked();
  return height;
}

void WindowSurface::PresentIfAsked() {
  // Deferred while the calling thread still holds a surface.
  if (HWND window = presentWhenReleased_.exchange(nullptr)) InvalidateFromAnyThread(window);
}

void WindowSurface::Resize(int width, int height) {
  CheckWindowThread("WindowSurface::Resize");
  SurfaceLock lock(*this);
  if (image_.width() == std::max(width, 1) && image_.height() == std::max(height, 1)) return;
  QImage next = BlankImage(width, height);
  QPainter painter(&next);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = std::move(next);
}

WindowSurfacePtr SurfaceOf(HWND hwnd) { return RegisteredSurface(hwnd); }

void InvalidateFromAnyThread(HWND hwnd) {
  // Asked for while this thread still draws under a surface lock (a DC
  // over the window, overlays to come): the UI thread would only wait on
  // that lock to present, and the DC asks again when it lets go. The
  // request goes out when the thread lets go of its last surface lock.
  if (t_surfaceLocks > 0) {
    if (std::find(t_deferredPresents.begin(), t_deferredPresents.end(), hwnd) == t_deferredPresents.end())
      t_deferredPresents.push_back(hwnd);
    return;
  }
  RequestPresent(hwnd);
}

}  // namespace orvo::ui
