#include "platform/ui/controls/window_geometry.h"

#include <QWidget>

#include "platform/ui/wnd.h"

namespace orvo::ui {

CRect RectInParent(const CWnd* wnd) {
  const QWidget* w = wnd ? wnd->widget() : nullptr;
  if (!w) return CRect();
  const QRect g = w->geometry();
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

}  // namespace orvo::ui
