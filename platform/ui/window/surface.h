// The retained surface of a window: a 32-bit picture of its client area
// that every DC of the window draws into. The UI thread presents it on the
// next paint; a worker may draw into it (the video renderer's final copy)
// while holding its lock, and then asks for a repaint, never painting a
// widget itself.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <QImage>

#include "platform/base/mutex.h"
#include "platform/base/thread_annotations.h"
#include "platform/base/wintypes.h"

namespace orvo::ui {

// A recursive lock with timed waits, built on a plain mutex and a condition
// variable so that every hand-over is visible to the thread checker (the
// library's timed recursive mutex waits through a call it cannot see). The
// plain mutex guards the owner and the depth.
class CAPABILITY("mutex") SurfaceMutex {
 public:
  void lock() ACQUIRE();
  bool try_lock() TRY_ACQUIRE(true);
  bool try_lock_for(std::chrono::milliseconds timeout) TRY_ACQUIRE(true);
  void unlock() RELEASE();
  bool HeldByCurrentThread();

 private:
  // Whether the calling thread may take the lock now.
  bool FreeForCurrentThread() REQUIRES(mutex_);

  orvo::platform::Mutex mutex_;
  std::condition_variable released_;
  std::thread::id owner_ GUARDED_BY(mutex_);
  int depth_ GUARDED_BY(mutex_) = 0;
};

class SurfaceLock;

class WindowSurface {
 public:
  WindowSurface(int width, int height);

  // The picture, only while holding the surface's lock (a SurfaceLock): the
  // clang build checks it, and debug builds stop when it is broken.
  QImage& image() REQUIRES(mutex_);
  // A copy of the picture taken under the lock (shared with the surface
  // until either side writes).
  QImage Copy();
  SurfaceMutex& lock() RETURN_CAPABILITY(mutex_) { return mutex_; }

  // Keeps the contents where they overlap; new areas are black. UI thread.
  void Resize(int width, int height);
  int width();
  int height();

 private:
  friend class SurfaceLock;
  // After letting go of the lock: presents the window a paint could not
  // (the paint's SurfaceLock below).
  void PresentIfAsked();

  SurfaceMutex mutex_;
  QImage image_ GUARDED_BY(mutex_);
  // A window whose paint found the surface held by another thread: the
  // thread that lets go of the lock next presents it.
  std::atomic<HWND> presentWhenReleased_{nullptr};
};

using WindowSurfacePtr = std::shared_ptr<WindowSurface>;

// Holds a surface's lock. On a worker the wait goes in short steps that
// watch the thread's alive flag: a stopped thread gets no lock (owns() is
// false) and must draw nothing. While a thread holds one, its cross-thread
// sends are refused: the UI thread may need this very lock to serve them.
class SCOPED_CAPABILITY SurfaceLock {
 public:
  // For the analysis the lock is held from here on; a worker that got none
  // (owns() false) must not touch the picture, which debug builds check.
  explicit SurfaceLock(WindowSurface& surface) ACQUIRE(surface.mutex_);
  // The window's paint to the screen, on the UI thread: takes the lock only
  // when no other thread holds it, and otherwise gets none (owns() false)
  // and leaves the present of `window` to the holder, which asks for it
  // when it lets go (a decode thread drawing a picture into the surface
  // may hold it for tens of milliseconds). Elsewhere, or with no window,
  // as the form above.
  SurfaceLock(WindowSurface& surface, HWND window) ACQUIRE(surface.mutex_);
  ~SurfaceLock() RELEASE();
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  bool owns() const { return lock_.owns_lock(); }

 private:
  WindowSurface& surface_;
  std::unique_lock<SurfaceMutex> lock_;
};

// True while the calling thread holds a SurfaceLock.
bool HoldsSurfaceLock();

// The surface of a window, or null when the window is gone. Thread-safe; the
// shared pointer keeps the surface alive while a worker draws into it.
WindowSurfacePtr SurfaceOf(HWND hwnd);

// Presents the window's surface again from any thread, after a DC drew
// into it (dropped when the window is gone). Like drawing through a DC on
// the desktop this does not invalidate the window: its WM_PAINT runs only
// when something else asks for a paint. Asked for while the calling
// thread holds a surface lock, the present goes out when it lets go of
// its last one.
void InvalidateFromAnyThread(HWND hwnd);

}  // namespace orvo::ui
