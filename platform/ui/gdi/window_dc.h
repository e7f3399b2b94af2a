// DCs on a window's retained surface. Each locks the surface for its whole
// life and asks for a repaint when it is released, so it may be taken on a
// worker thread (the video renderer's final copy) without touching a
// widget. A worker waits for the lock watching its alive flag; once asked
// to stop it gets a DC that draws nothing. While a worker holds a DC its
// cross-thread sends are refused (not delivered). The paint DC asks for none: the paint that runs its handler
// presents the surface right after (asking would paint again without end).
// A window that is gone gives a DC that draws nothing.
//
// The surface is the client area: a window DC draws in client coordinates
// like a client DC (the frame is drawn by the window system).
#pragma once

#include <memory>
#include <mutex>

#include "platform/ui/gdi/dc.h"

class CWnd;
namespace orvo::ui {
class SurfaceLock;
}

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint{};
};

class CWindowSurfaceDC : public CDC {
 public:
  HWND GetWindow() const { return hwnd_; }
  ~CWindowSurfaceDC() override;

 protected:
  CWindowSurfaceDC(HWND hwnd, bool repaintOnRelease);

 private:
  HWND hwnd_;
  bool repaintOnRelease_;
  std::shared_ptr<void> surface_;  // keeps the surface alive
  std::unique_ptr<orvo::ui::SurfaceLock> lock_;
};

class CClientDC : public CWindowSurfaceDC {
 public:
  explicit CClientDC(HWND hwnd) : CWindowSurfaceDC(hwnd, true) {}
  explicit CClientDC(CWnd* wnd);
};

class CWindowDC : public CWindowSurfaceDC {
 public:
  explicit CWindowDC(HWND hwnd) : CWindowSurfaceDC(hwnd, true) {}
  explicit CWindowDC(CWnd* wnd);
};

// The paint DC of a WM_PAINT handler: the whole client area is to paint.
class CPaintDC : public CWindowSurfaceDC {
 public:
  explicit CPaintDC(HWND hwnd);
  explicit CPaintDC(CWnd* wnd);
  PAINTSTRUCT m_ps;
};
