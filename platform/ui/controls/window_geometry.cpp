/*
 * Converts Qt widget geometry into the window layer's rectangles and points, and turns Qt's
 * application-state changes into WM_ACTIVATEAPP. A null window, or one without a widget, gives an
 * empty rectangle or the point unchanged.
 */
#include "platform/ui/controls/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/window/wnd.h"

namespace orvo::ui {

CRect RectInParent(const CWnd* wnd) {
  const QWidget* w = wnd ? wnd->widget() : nullptr;
  if (!w) return CRect();
  const QRect g = w->geometry();
  // QRect is left/top plus size, CRect is left/top/right/bottom: a geometry at (10,20) sized 30x40
  // gives (10,20,40,60).
  return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void ResizeInPlace(CWnd* wnd, int width, int height) {
  const CRect r = RectInParent(wnd);
  if (wnd) wnd->MoveWindow(r.left, r.top, width, height, TRUE);
}

CPoint ClientToScreenPoint(const CWnd* wnd, CPoint point) {
  const QWidget* w = wnd ? wnd->widget() : nullptr;
  if (!w) return point;
  const QPoint p = w->mapToGlobal(QPoint(point.x, point.y));
  return CPoint(p.x(), p.y());
}

CRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return CRect();
  const QRect r = screen->availableGeometry();
  return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void WatchApplicationDeactivation(HWND hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!wnd || !wnd->widget()) return;
  // The widget is the context object, so the connection ends when the widget is destroyed;
  // IsWindow still guards the handle.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, wnd->widget(), [hwnd](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && IsWindow(hwnd)) SendMessageW(hwnd, WM_ACTIVATEAPP, FALSE, 0);
  });
}

}  // namespace orvo::ui
