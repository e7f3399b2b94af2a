// The standard controls that take text or show lists host a Qt widget that
// fills their layer window: keyboard input, the input method (Korean),
// selection, clipboard and accessibility come from Qt. Keys typed into the
// hosted widget still pass the layer first: each key goes through the
// PreTranslateMessage chain and the control's window procedure as
// WM_KEYDOWN, and its text as WM_CHAR (control characters too: Backspace
// is 0x08, Ctrl+X 0x18, Tab 0x09); the widget sees the key only when
// nothing consumed it and the control let it through (its default
// processing of both messages does), and only once: what the widget leaves
// unused is not heard again on its way up to the control's window. The same
// holds for the widgets inside the hosted one (an editable combo box's
// field, a list's rows): their keys and pointer moves are the control's.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"
#include "platform/ui/gdi/gdi_objects.h"

class CWnd;
class QEvent;
class QObject;
class QWidget;

namespace orvo::ui {

class HostedWidget {
 public:
  HostedWidget() = default;
  ~HostedWidget();
  HostedWidget(const HostedWidget&) = delete;
  HostedWidget& operator=(const HostedWidget&) = delete;

  // Makes `hosted` fill `window` and take its keyboard focus; `window` owns
  // it (it dies with the window's widget). Pointer moves over it, or over a
  // widget inside it, reach the window as WM_MOUSEMOVE as well.
  void Host(CWnd* window, QWidget* hosted);
  // Null once the window is destroyed.
  QWidget* hosted() const;
  // Called by the control's default processing of WM_KEYDOWN and WM_CHAR:
  // the key may reach the hosted widget.
  void LetKeyThrough() { keyThrough_ = true; }
  void LetCharThrough() { charThrough_ = true; }
  // WM_SETFONT and WM_GETFONT, for every hosting control: the control keeps
  // its own copy of the font it is sent (the sender may delete its font)
  // and the hosted widget shows its text in it, also when the font came
  // before the widget (a dialog's font, sent right after WM_CREATE). True
  // when `message` was one of them (its answer in *result).
  bool FontMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // WM_SIZE: keeps the hosted widget filling the window.
  void Fit(int width, int height);
  // The default processing every hosting control shares: WM_SIZE fits the
  // widget, WM_KEYDOWN and WM_CHAR let the key through. True when
  // `message` was one of them (its answer in *result).
  bool DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  friend class HostedInputFilter;
  void Watch(QObject* object);
  bool PassInput(QWidget* receiver, QEvent* event);
  bool FilterKey(void* event);
  void TellMouseMove(QWidget* receiver, void* event);

  CWnd* window_ = nullptr;
  QWidget* hosted_ = nullptr;
  QObject* filter_ = nullptr;  // lives with the hosted widget
  bool keyThrough_ = false;
  bool charThrough_ = false;
  CFont font_;
  // What the widget's event filter reaches this object through; cleared
  // when this object goes.
  std::shared_ptr<HostedWidget*> self_;
};

}  // namespace orvo::ui
