#include "platform/ui/controls/hosted_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include "platform/ui/input.h"
#include "platform/ui/internal/dispatch.h"
#include "platform/ui/internal/key_map.h"
#include "platform/ui/wnd.h"

namespace orvo::ui {

class HostedKeyFilter : public QObject {
 public:
  HostedKeyFilter(HostedWidget* host, QObject* parent) : QObject(parent), host_(host) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) return host_->FilterKey(event);
    if (event->type() == QEvent::MouseMove && host_->window_) host_->TellMouseMove(event);
    if (event->type() == QEvent::FocusIn && host_->window_) {
      const HWND hwnd = host_->window_->GetSafeHwnd();
      if (GetFocus() != hwnd) SetFocus(hwnd);
    }
    return false;
  }

 private:
  HostedWidget* host_;
};

void HostedWidget::Host(CWnd* window, QWidget* hosted) {
  window_ = window;
  hosted_ = hosted;
  QWidget* frame = window->widget();
  hosted->setParent(frame);
  hosted->setGeometry(0, 0, frame->width(), frame->height());
  frame->setFocusProxy(hosted);
  hosted->setMouseTracking(true);
  hosted->installEventFilter(new HostedKeyFilter(this, hosted));
  hosted->show();
}

void HostedWidget::Fit(int width, int height) {
  if (hosted_) hosted_->setGeometry(0, 0, width, height);
}

bool HostedWidget::DefaultMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  *result = 0;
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

// The window sees the pointer moving over the hosted widget as its own
// WM_MOUSEMOVE (tooltips are fed from it); the widget gets the move too.
void HostedWidget::TellMouseMove(void* raw) {
  const auto* event = static_cast<QMouseEvent*>(raw);
  const HWND hwnd = window_->GetSafeHwnd();
  const QPoint p = hosted_->mapTo(window_->widget(), event->position().toPoint());
  WPARAM flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (event->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  DispatchInput(MSG{hwnd, WM_MOUSEMOVE, flags, MAKELPARAM(p.x(), p.y())});
}

bool HostedWidget::FilterKey(void* raw) {
  auto* event = static_cast<QKeyEvent*>(raw);
  if (!window_) return false;
  const HWND hwnd = window_->GetSafeHwnd();
  const UINT vk = VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
  if (vk != 0) {
    keyThrough_ = false;
    if (DispatchInput(MSG{hwnd, WM_KEYDOWN, vk, 1}) || !keyThrough_ || !IsWindow(hwnd)) return true;
  }
  const QString text = event->text();
  bool through = true;
  for (const uint ch : text.toUcs4()) {
    if (ch < 0x20 && ch != 0x09) continue;  // control keys act through the widget itself
    charThrough_ = false;
    if (DispatchInput(MSG{hwnd, WM_CHAR, static_cast<WPARAM>(ch), 1}) || !charThrough_) through = false;
    if (!IsWindow(hwnd)) return true;
  }
  return !through;
}

}  // namespace orvo::ui
