#include "platform/ui/gdi/window_dc.h"

#include "platform/ui/window/surface.h"
#include "platform/ui/window/thread_rules.h"

// The DC holds the surface's lock (lock_) for its whole life, which the
// analysis cannot follow through the pointer; image() checks it at run time.
CWindowSurfaceDC::CWindowSurfaceDC(HWND hwnd, bool repaintOnRelease) NO_THREAD_SAFETY_ANALYSIS
    : hwnd_(hwnd), repaintOnRelease_(repaintOnRelease) {
  orvo::ui::WindowSurfacePtr surface = orvo::ui::SurfaceOf(hwnd);
  if (!surface) return;
  lock_ = std::make_unique<orvo::ui::SurfaceLock>(*surface);
  if (!lock_->owns()) return;  // asked to stop while waiting: draw nothing
  SetTarget(std::shared_ptr<QImage>(surface, &surface->image()));
  surface_ = surface;
}

CWindowSurfaceDC::~CWindowSurfaceDC() {
  if (!surface_) return;
  SetTarget(nullptr);
  lock_.reset();
  if (repaintOnRelease_) orvo::ui::InvalidateFromAnyThread(hwnd_);
}

CPaintDC::CPaintDC(HWND hwnd) : CWindowSurfaceDC(hwnd, false) {
  orvo::ui::CheckWindowThread("CPaintDC");
  m_ps.hdc = GetSafeHdc();
  if (const QImage* image = Target()) m_ps.rcPaint = RECT{0, 0, image->width(), image->height()};
}
