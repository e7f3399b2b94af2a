// Input a hosted Qt widget passed to the layer already (internal to the
// layer; UI thread).
//
// A control that hosts a Qt widget turns the keys and pointer moves that
// reach that widget, or a widget inside it, into the control's messages
// before Qt delivers them. Qt then hands what a widget leaves unused on to
// its parents, up to the control's own window widget, which would turn it
// into messages a second time. So the control has Qt deliver the event
// inside a PassedInputScope, and whatever sees an event of that kind
// meanwhile takes it as told. A nested loop begun during the delivery (a
// dialog a notification opened) is outside the scope: its input is new.
#pragma once

#include <QEvent>

namespace orvo::ui {

class PassedInputScope {
 public:
  explicit PassedInputScope(QEvent::Type type);
  ~PassedInputScope();
  PassedInputScope(const PassedInputScope&) = delete;
  PassedInputScope& operator=(const PassedInputScope&) = delete;

 private:
  QEvent::Type previousType_;
  int previousDepth_;
};

// True while an event of `type` is being delivered inside a
// PassedInputScope and no nested loop has begun since.
bool InputPassedAlready(QEvent::Type type);

}  // namespace orvo::ui
