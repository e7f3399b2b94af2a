/*
 * Bridges Qt widget events to the window's messages. A paint runs the owner's painting into a
 * shared surface image, then copies that image to the screen. Resizes and moves become WM_SIZE and
 * WM_MOVE sent directly. Mouse, key and close input goes through SendQueued, which offers the
 * message to the PreTranslateMessage chain before WindowProc. Messages are forwarded only when the
 * widget has both an owner and a handle.
 */
#include "platform/ui/window_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/window_registry.h"
#include "platform/ui/wnd.h"

namespace orvo::ui {

WindowWidget::WindowWidget(CWnd* owner, QWidget* parent, bool topLevel)
    : QWidget(parent), owner_(owner), surface_(std::make_shared<WindowSurface>(1, 1)) {
  // The surface is the only paint source: no system background under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  // Closing a top-level window never ends the application through Qt's last-window rule.
  if (topLevel) setAttribute(Qt::WA_QuitOnClose, false);
}

WindowWidget::~WindowWidget() = default;

WindowWidget* WidgetOf(HWND hwnd) {
  // A handle that no longer names a window gives a null widget.
  CWnd* wnd = LookupWindow(hwnd);
  return wnd ? static_cast<WindowWidget*>(wnd->widget()) : nullptr;
}

void WindowWidget::paintEvent(QPaintEvent*) {
  // Marks that the owner's painting runs inside Qt's paint event.
  painting_ = true;
  if (owner_) owner_->PaintFromQt();
  painting_ = false;
  QPainter painter(this);
  // The surface lock is held while the image is copied, so it does not change mid-draw.
  std::lock_guard<std::recursive_mutex> lock(surface_->lock());
  painter.drawImage(0, 0, surface_->image());
}

void WindowWidget::resizeEvent(QResizeEvent*) {
  // The surface is resized before WM_SIZE, so the handler draws at the new size.
  surface_->Resize(width(), height());
  if (owner_ && hwnd_) {
    // MAKELPARAM puts the width low and the height high: 640x480 gives 0x01E00280.
    SendMessageW(hwnd_, WM_SIZE, 0, MAKELPARAM(width(), height()));
  }
}

void WindowWidget::moveEvent(QMoveEvent*) {
  if (owner_ && hwnd_) SendMessageW(hwnd_, WM_MOVE, 0, MAKELPARAM(x(), y()));
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // The window manager's close goes through WM_CLOSE like any other close;
  // the window decides whether and how it ends.
  event->ignore();
  // Goes through the pre-translate chain like input.
  if (owner_ && hwnd_) SendQueued(WM_CLOSE, 0, 0);
}

namespace {

WPARAM MouseFlags(const QMouseEvent* event) {
  WPARAM flags = 0;
  const auto buttons = event->buttons();
  // Only the left, right and middle buttons plus Shift and Control are mapped; the X buttons are
  // not.
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

}  // namespace

void WindowWidget::SendQueued(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND hwnd = hwnd_;
  MSG msg{hwnd, message, wParam, lParam};
  // The handle is copied first and looked up again afterwards. A pre-translate handler may destroy
  // the window; the lookup then gives null and nothing is delivered.
  if (CWnd::WalkPreTranslate(&msg)) return;
  if (CWnd* wnd = LookupWindow(hwnd)) wnd->WindowProc(message, wParam, lParam);
}

void WindowWidget::SendMouse(UINT message, QMouseEvent* event) {
  if (!owner_ || !hwnd_) return;
  // The position is relative to the widget, that is, in client coordinates.
  const QPoint p = event->position().toPoint();
  SendQueued(message, MouseFlags(event), MAKELPARAM(p.x(), p.y()));
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  // Any button other than the right one yields the left-button message; a middle click sends
  // WM_LBUTTONDOWN.
  SendMouse(event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, event);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  SendMouse(event->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP, event);
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  SendMouse(event->button() == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK, event);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) { SendMouse(WM_MOUSEMOVE, event); }

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  if (!owner_ || !hwnd_) return;
  WPARAM vk = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: vk = 0x0D; break;
    case Qt::Key_Escape: vk = 0x1B; break;
    case Qt::Key_F4: vk = 0x73; break;
    // Qt's special keys have codes above 0xFFFF (Escape is 0x01000000), which masking would cut to
    // 0, so the keys listed above get explicit values. Letters pass through: Qt::Key_A, 0x41,
    // stays 0x41.
    default: vk = static_cast<WPARAM>(event->key() & 0xFFFF); break;
  }
  SendQueued(WM_KEYDOWN, vk, 0);
}

}  // namespace orvo::ui
