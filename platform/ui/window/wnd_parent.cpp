// Re-parenting, style changes and moving a window by its "caption".
#include <QWindow>

#include "platform/ui/window/thread_rules.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/window_widget.h"
#include "platform/ui/window/wnd.h"

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
  if (!m_hWnd) return FALSE;
  // Only the style record changes; the widget is untouched until the next SetParent. For example,
  // removing WS_POPUP and adding WS_CHILD turns 0x80000000 into 0x40000000. Returns FALSE without
  // a handle.
  style_ = (style_ & ~remove) | add;
  return TRUE;
}

CWnd* CWnd::SetParent(CWnd* parent) {
  orvo::ui::CheckWindowThread("CWnd::SetParent");
  if (!widget_) return nullptr;
  // Read before the widget moves, because it is the return value.
  CWnd* previous = GetParent();
  // Visibility and geometry are saved first because Qt's setParent hides the widget.
  const bool visible = widget_->isVisible();
  const QRect geometry = widget_->geometry();
  if (parent && parent->widget_) {
    widget_->setParent(parent->widget_, Qt::Widget);
    orvo::ui::SetParentOf(m_hWnd, parent->m_hWnd);
  } else {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    // A top-level window carries a recorded WS_EX_TOPMOST over into Qt's stay-on-top hint.
    if (exStyle_ & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    widget_->setParent(nullptr, flags);
    orvo::ui::SetParentOf(m_hWnd, nullptr);
  }
  // Qt hides a widget it re-parents; the numbers of its position stay.
  widget_->setGeometry(geometry);
  if (visible) widget_->show();
  return previous;
}

void CWnd::SetTopMost(BOOL topMost) {
  orvo::ui::CheckWindowThread("CWnd::SetTopMost");
  exStyle_ = topMost ? (exStyle_ | WS_EX_TOPMOST) : (exStyle_ & ~WS_EX_TOPMOST);
  // The flag is recorded even with no widget or on a child, but only a top-level widget gets the
  // hint.
  if (!widget_ || !widget_->isWindow()) return;
  const bool visible = widget_->isVisible();
  widget_->setWindowFlag(Qt::WindowStaysOnTopHint, topMost != FALSE);
  // Changing a window flag hides a top-level widget, so a visible one is shown again.
  if (visible) widget_->show();
}

void CWnd::StartWindowMove() {
  if (!widget_) return;
  // The move goes to the top-level window's QWindow; without a native handle yet, nothing happens.
  if (QWindow* window = widget_->window()->windowHandle()) window->startSystemMove();
}
