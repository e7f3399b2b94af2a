// Nested loops and the widgets of destroyed windows (internal to the
// layer; UI thread).
//
// Qt deletes a widget handed to deleteLater inside the nested loop that was
// running when it was asked, while frames below that loop (the handler
// that opened a dialog or a message box, the widget event that called the
// handler) may still use it. So the widgets of windows destroyed while one
// of our nested loops runs are parked, and handed to Qt only when the
// outermost of those loops has ended.
#pragma once

class QWidget;

namespace orvo::ui {

// Marks a nested loop for its lifetime (modal dialogs, message boxes).
class NestedLoopScope {
 public:
  NestedLoopScope();
  ~NestedLoopScope();
  NestedLoopScope(const NestedLoopScope&) = delete;
  NestedLoopScope& operator=(const NestedLoopScope&) = delete;
};

// How many of those loops run now (0 outside any).
int NestedLoopDepth();

// Deletes the widget of a destroyed window at a safe point.
void DisposeWidget(QWidget* widget);

}  // namespace orvo::ui
