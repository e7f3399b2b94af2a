// The retained surface of a window: a 32-bit picture of its client area
// that every DC of the window draws into. The UI thread presents it on the
// next paint; a worker may draw into it (the video renderer's final copy)
// while holding its lock, and then asks for a repaint, never painting a
// widget itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <QImage>

#include "platform/base/wintypes.h"

namespace orvo::ui {

// A recursive lock with timed waits, built on a plain mutex and a condition
// variable so that every hand-over is visible to the thread checker (the
// library's timed recursive mutex waits through a call it cannot see).
class SurfaceMutex {
 public:
  void lock();
  bool try_lock();
  bool try_lock_for(std::chrono::milliseconds timeout);
  void unlock();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::thread::id owner_;
  int depth_ = 0;
};

class WindowSurface {
 public:
  WindowSurface(int width, int height);

  // The picture; only touch it while holding lock() (SurfaceLock on a
  // worker).
  QImage& image() { return image_; }
  SurfaceMutex& lock() { return mutex_; }

  // Keeps the contents where they overlap; new areas are black.
  void Resize(int width, int height);
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

 private:
  SurfaceMutex mutex_;
  QImage image_;
};

using WindowSurfacePtr = std::shared_ptr<WindowSurface>;

// Holds a surface's lock. On a worker the wait goes in short steps that
// watch the thread's alive flag: a stopped thread gets no lock (owns() is
// false) and must draw nothing. While a thread holds one, its cross-thread
// sends are refused: the UI thread may need this very lock to serve them.
class SurfaceLock {
 public:
  explicit SurfaceLock(WindowSurface& surface);
  ~SurfaceLock();
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  bool owns() const { return lock_.owns_lock(); }

 private:
  std::unique_lock<SurfaceMutex> lock_;
};

// True while the calling thread holds a SurfaceLock.
bool HoldsSurfaceLock();

// The surface of a window, or null when the window is gone. Thread-safe; the
// shared pointer keeps the surface alive while a worker draws into it.
WindowSurfacePtr SurfaceOf(HWND hwnd);

// Schedules a repaint of the window from any thread (dropped when the
// window is gone).
void InvalidateFromAnyThread(HWND hwnd);

}  // namespace orvo::ui
