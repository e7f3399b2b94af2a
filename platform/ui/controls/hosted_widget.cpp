#include "platform/ui/controls/hosted_widget.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <memory>
#include <utility>

#include "platform/ui/controls/control_paint.h"
#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/internal/key_map.h"
#include "platform/ui/window/internal/passed_input.h"
#include "platform/ui/window/window_widget.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {

// Watches the hosted widget and the widgets inside it (an editable combo
// box's field, a list's rows, a calendar's day table). It lives with the
// hosted widget, which may outlive the control that hosted it (its deletion
// waits for a safe point): it acts only while the control is there and its
// window is alive.
class HostedInputFilter : public QObject {
 public:
  HostedInputFilter(std::shared_ptr<HostedWidget*> host, QObject* parent) : QObject(parent), host_(std::move(host)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    HostedWidget* host = *host_;
    const QEvent::Type type = event->type();
    if (!host || !host->window_ || !host->window_->GetSafeHwnd()) return type == QEvent::KeyPress;
    switch (type) {
      case QEvent::KeyPress:
      case QEvent::MouseMove:
        // Once passed, the same event on its way up to the parents is not
        // passed again.
        return !InputPassedAlready(type) && host->PassInput(static_cast<QWidget*>(watched), event);
      case QEvent::ChildPolished:
        host->Watch(static_cast<QChildEvent*>(event)->child());
        return false;
      case QEvent::FocusIn: {
        const HWND hwnd = host->window_->GetSafeHwnd();
        if (GetFocus() != hwnd) SetFocus(hwnd);
        return false;
      }
      default:
        return false;
    }
  }

 private:
  std::shared_ptr<HostedWidget*> host_;
};

HostedWidget::~HostedWidget() {
  if (self_) *self_ = nullptr;
}

void HostedWidget::Host(CWnd* window, QWidget* hosted) {
  window_ = window;
  hosted_ = hosted;
  if (self_) *self_ = nullptr;  // a filter of an earlier window
  self_ = std::make_shared<HostedWidget*>(this);
  QWidget* frame = window->widget();
  hosted->setParent(frame);
  hosted->setGeometry(0, 0, frame->width(), frame->height());
  frame->setFocusProxy(hosted);
  filter_ = new HostedInputFilter(self_, hosted);
  Watch(hosted);
  if (const HFONT font = font_.GetSafeHandle()) hosted->setFont(font->font);
  hosted->show();
}

// Every widget inside the hosted one, now and later (a child is watched
// once polished), but windows of their own (a combo box's drop-down list)
// and layer windows.
void HostedWidget::Watch(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || widget->isWindow() || dynamic_cast<WindowWidget*>(widget)) return;
  widget->setMouseTracking(true);
  widget->installEventFilter(filter_);  // once: installing again only moves it first
  for (QObject* child : widget->children()) Watch(child);
}

QWidget* HostedWidget::hosted() const { return window_ && window_->GetSafeHwnd() ? hosted_ : nullptr; }

void HostedWidget::Fit(int width, int height) {
  if (QWidget* widget = hosted()) widget->setGeometry(0, 0, width, height);
}

bool HostedWidget::FontMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  *result = 0;
  if (message == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(font_.GetSafeHandle());
    return true;
  }
  if (message != WM_SETFONT) return false;
  CopyFontFromHandle(reinterpret_cast<HFONT>(wParam), font_);
  // A null font is the control's own again.
  if (QWidget* widget = hosted()) widget->setFont(font_.GetSafeHandle() ? font_.GetSafeHandle()->font : QFont());
  return true;
}

bool HostedWidget::DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (FontMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_SIZE:
      Fit(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
      return true;
    case WM_KEYDOWN:
      LetKeyThrough();
      return true;
    case WM_CHAR:
      LetCharThrough();
      return true;
    default:
      return false;
  }
}

// The layer hears a key or a move first (a key it consumes goes no
// further); then Qt delivers it to `receiver` and, what that leaves unused,
// to its parents, which take it as told.
bool HostedWidget::PassInput(QWidget* receiver, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (FilterKey(event)) return true;
  } else {
    TellMouseMove(receiver, event);
  }
  // A handler may have destroyed the control and this object: nothing of
  // it is read from here on. The widgets' deletion waits for a safe point.
  PassedInputScope passing(event->type());
  QCoreApplication::sendEvent(receiver, event);
  event->accept();
  return true;
}

// The window sees the pointer moving over the hosted widget as its own
// WM_MOUSEMOVE (tooltips are fed from it); the widget gets the move too.
void HostedWidget::TellMouseMove(QWidget* receiver, void* raw) {
  const auto* event = static_cast<QMouseEvent*>(raw);
  const HWND hwnd = window_->GetSafeHwnd();
  const QPoint p = receiver->mapTo(window_->widget(), event->position().toPoint());
  WPARAM flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (event->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  const LPARAM point = MAKELPARAM(p.x(), p.y());
  // The pointer is over the window: mouse tracking (leave, hover) follows it.
  NoteMouseMove(hwnd, flags, point);
  DispatchInput(MSG{hwnd, WM_MOUSEMOVE, flags, point});
}

bool HostedWidget::FilterKey(void* raw) {
  auto* event = static_cast<QKeyEvent*>(raw);
  if (!window_) return false;
  const HWND hwnd = window_->GetSafeHwnd();
  const UINT vk = VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
  if (vk != 0) {
    keyThrough_ = false;
    // A handler may destroy the control, and this object with it: nothing
    // of it is read before the window is known to be alive.
    const bool consumed = DispatchInput(MSG{hwnd, WM_KEYDOWN, vk, KeyMessageFlags(vk, event->modifiers() & Qt::KeypadModifier, event->isAutoRepeat(), false)});
    if (!IsWindow(hwnd) || consumed || !keyThrough_) return true;
  }
  const QString text = event->text();
  bool through = true;
  for (const uint ch : text.toUcs4()) {
    charThrough_ = false;
    const bool consumed = DispatchInput(MSG{hwnd, WM_CHAR, static_cast<WPARAM>(ch), 1});
    if (!IsWindow(hwnd)) return true;
    if (consumed || !charThrough_) through = false;
  }
  return !through;
}

}  // namespace orvo::ui
