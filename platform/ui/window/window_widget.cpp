#include "platform/ui/window/window_widget.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWheelEvent>

#include "platform/ui/window/input.h"
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/internal/key_map.h"
#include "platform/ui/window/internal/passed_input.h"
#include "platform/ui/window/virtual_keys.h"
#include "platform/ui/window/window_class.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {

WindowWidget::WindowWidget(CWnd* owner, QWidget* parent, bool topLevel)
    : QWidget(parent), owner_(owner), surface_(std::make_shared<WindowSurface>(1, 1)) {
  // The surface is the only paint source: no system background under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  if (topLevel) setAttribute(Qt::WA_QuitOnClose, false);
}

WindowWidget::~WindowWidget() = default;

WindowWidget* WidgetOf(HWND hwnd) {
  CWnd* wnd = LookupWindow(hwnd);
  return wnd ? static_cast<WindowWidget*>(wnd->widget()) : nullptr;
}

void WindowWidget::Invalidate() {
  redraw_ = true;
  update();
}

void WindowWidget::Present() {
  presentOnly_ = true;
  update();
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  // Qt's own paints (shown, exposed, resized) and invalidations run the
  // window's paint; a paint that only presents what a DC drew does not (a
  // renderer would otherwise draw every picture twice).
  const bool presentOnly = presentOnly_ && !redraw_;
  presentOnly_ = redraw_ = false;
  painting_ = true;
  if (owner_ && !presentOnly) owner_->PaintFromQt();
  painting_ = false;
  QPainter painter(this);
  // To the screen, a surface that a worker holds (a decode thread drawing
  // its picture) is not waited for: the screen keeps its pixels and the
  // worker presents the surface when it lets go. A grab into a picture
  // waits, as it must show the surface.
  QBackingStore* store = backingStore();
  const bool toScreen = store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
  SurfaceLock lock(*surface_, toScreen ? hwnd_ : nullptr);
  if (!lock.owns()) return;
  // A region of one rectangle (a tile's whole picture) is the paint's own
  // clip already: one copy of it, without setting up a clip of our own.
  const QRegion& region = event->region();
  if (region.rectCount() == 1) {
    const QRect rect = region.boundingRect();
    painter.drawImage(rect.topLeft(), surface_->image(), rect);
    return;
  }
  // One plain copy per rectangle of the region: a copy through a clip of
  // many rectangles would go through Qt's span filler instead.
  for (const QRect& rect : region) {
    painter.setClipRect(rect);
    painter.drawImage(rect.topLeft(), surface_->image(), rect);
  }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
  surface_->Resize(width(), height());
  if (owner_ && hwnd_) {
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
  if (owner_ && hwnd_) SendQueued(WM_CLOSE, 0, 0);
}

namespace {

WPARAM MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (buttons & Qt::BackButton) flags |= MK_XBUTTON1;
  if (buttons & Qt::ForwardButton) flags |= MK_XBUTTON2;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// The down message of a button and the XBUTTON number in HIWORD(wParam);
// up and double-click follow it (+1, +2).
bool ButtonMessage(Qt::MouseButton button, UINT* down, WPARAM* extra) {
  *extra = 0;
  switch (button) {
    case Qt::LeftButton: *down = WM_LBUTTONDOWN; return true;
    case Qt::RightButton: *down = WM_RBUTTONDOWN; return true;
    case Qt::MiddleButton: *down = WM_MBUTTONDOWN; return true;
    case Qt::BackButton: *down = WM_XBUTTONDOWN; *extra = XBUTTON1; return true;
    case Qt::ForwardButton: *down = WM_XBUTTONDOWN; *extra = XBUTTON2; return true;
    default: return false;
  }
}

LPARAM KeyFlags(const QKeyEvent* event, UINT vk, bool release) {
  return KeyMessageFlags(vk, event->modifiers() & Qt::KeypadModifier, event->isAutoRepeat(), release);
}

// The character a key types when Qt gave no text for it.
wchar_t ControlCharOf(UINT vk) {
  switch (vk) {
    case VK_RETURN: return L'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return L'\b';
    case VK_TAB: return L'\t';
    default: return 0;
  }
}

}  // namespace

void WindowWidget::SendQueued(UINT message, WPARAM wParam, LPARAM lParam) {
  DispatchInput(MSG{hwnd_, message, wParam, lParam});
}

void WindowWidget::SendMouse(UINT message, WPARAM extra, QMouseEvent* event) {
  if (!owner_ || !hwnd_) return;
  // A window holding the capture gets every mouse message, in its own
  // client coordinates.
  HWND target = hwnd_;
  QPoint p = event->position().toPoint();
  const HWND captor = GetCapture();
  if (captor && captor != hwnd_) {
    CWnd* wnd = LookupWindow(captor);
    if (!wnd || !wnd->widget()) return;
    p = wnd->widget()->mapFromGlobal(mapToGlobal(p));
    target = captor;
  }
  const WPARAM wParam = MouseFlags(event->buttons(), event->modifiers()) | (extra << 16);
  const LPARAM lParam = MAKELPARAM(p.x(), p.y());
  if (message == WM_MOUSEMOVE) NoteMouseMove(target, wParam, lParam);
  DispatchInput(MSG{target, message, wParam, lParam});
}

void WindowWidget::SendButton(Press press, QMouseEvent* event) {
  UINT down = 0;
  WPARAM extra = 0;
  if (!owner_ || !hwnd_ || !ButtonMessage(event->button(), &down, &extra)) return;
  const HWND self = hwnd_;
  if (press != Press::Up && !GetCapture() && (owner_->GetStyle() & WS_TABSTOP) && GetFocus() != self) {
    SetFocus(self);
    if (!IsWindow(self)) return;
  }
  UINT message = down;
  if (press == Press::Up) message = down + 1;
  // Without the double-click class style the second press is a press.
  if (press == Press::DoubleClick && (ClassStyleOf(self) & CS_DBLCLKS)) message = down + 2;
  SendMouse(message, extra, event);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) { SendButton(Press::Down, event); }

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) { SendButton(Press::Up, event); }

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) { SendButton(Press::DoubleClick, event); }

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  // A move a hosted widget left unused comes up here; its control heard it.
  if (InputPassedAlready(QEvent::MouseMove)) return;
  SendMouse(WM_MOUSEMOVE, 0, event);
}

void WindowWidget::wheelEvent(QWheelEvent* event) {
  if (!owner_ || !hwnd_) return;
  const HWND captor = GetCapture();
  const HWND target = captor ? captor : hwnd_;
  const WPARAM flags = MouseFlags(event->buttons(), event->modifiers());
  const QPoint screen = event->globalPosition().toPoint();
  const LPARAM lParam = MAKELPARAM(screen.x(), screen.y());
  const QPoint delta = event->angleDelta();
  if (delta.y() != 0) {
    DispatchInput(MSG{target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(flags), delta.y()), lParam});
  }
  if (delta.x() != 0 && IsWindow(target)) {
    DispatchInput(MSG{target, WM_MOUSEHWHEEL, MAKEWPARAM(static_cast<int>(flags), delta.x()), lParam});
  }
}

void WindowWidget::leaveEvent(QEvent*) {
  if (hwnd_) NoteMouseLeft(hwnd_);
}

void WindowWidget::SendChars(HWND target, const QString& text) {
  for (const uint ch : text.toUcs4()) {
    if (!IsWindow(target)) return;
    DispatchInput(MSG{target, WM_CHAR, static_cast<WPARAM>(ch), 1});
  }
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  // A key a hosted widget left unused comes up here; its control heard it.
  if (!owner_ || !hwnd_ || InputPassedAlready(QEvent::KeyPress)) return;
  const HWND target = KeyTarget(hwnd_);
  const UINT vk = VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
  if (vk != 0 && DispatchInput(MSG{target, WM_KEYDOWN, vk, KeyFlags(event, vk, false)})) {
    return;  // Consumed before translation: no character either.
  }
  QString text = event->text();
  if (text.isEmpty()) {
    if (const wchar_t ch = ControlCharOf(vk)) text = QString(QChar(static_cast<char16_t>(ch)));
  }
  SendChars(target, text);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
  if (!owner_ || !hwnd_) return;
  const UINT vk = VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
  if (vk != 0) DispatchInput(MSG{KeyTarget(hwnd_), WM_KEYUP, vk, KeyFlags(event, vk, true)});
}

void WindowWidget::inputMethodEvent(QInputMethodEvent* event) {
  // Composed text (Korean syllables) arrives as characters once committed.
  if (owner_ && hwnd_ && !event->commitString().isEmpty()) SendChars(KeyTarget(hwnd_), event->commitString());
  event->accept();
}

void WindowWidget::focusInEvent(QFocusEvent*) {
  if (owner_ && hwnd_) NoteQtFocus(hwnd_);
}

bool WindowWidget::focusNextPrevChild(bool) { return false; }

}  // namespace orvo::ui
