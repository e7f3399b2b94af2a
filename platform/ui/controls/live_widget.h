// A control's pointer to the Qt widget it hosts. The widget goes with the
// control's window, so once the window is destroyed the pointer reads as
// null: a call on a destroyed control then fails as it does for a dead
// handle, and nothing is read through a widget on its way to deletion.
#pragma once

#include "platform/ui/window/wnd.h"

namespace orvo::ui {

template <class Widget>
class LiveWidget {
 public:
  explicit LiveWidget(const CWnd* window) : window_(window) {}
  LiveWidget(const LiveWidget&) = delete;
  LiveWidget& operator=(const LiveWidget&) = delete;

  LiveWidget& operator=(Widget* widget) {
    widget_ = widget;
    return *this;
  }
  Widget* get() const { return window_->GetSafeHwnd() ? widget_ : nullptr; }
  operator Widget*() const { return get(); }
  Widget* operator->() const { return get(); }

 private:
  const CWnd* window_;
  Widget* widget_ = nullptr;
};

}  // namespace orvo::ui
