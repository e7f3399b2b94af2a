// The Qt widget behind a layer window: presents the window's retained
// surface and turns Qt input into window messages (internal to the layer).
#pragma once

#include <QWidget>

#include "platform/ui/window/surface.h"

class CWnd;

namespace orvo::ui {

class WindowWidget : public QWidget {
 public:
  WindowWidget(CWnd* owner, QWidget* parent, bool topLevel);
  ~WindowWidget() override;

  CWnd* owner() const { return owner_; }
  void Detach() { owner_ = nullptr; }
  HWND handle() const { return hwnd_; }
  void SetHandle(HWND hwnd) { hwnd_ = hwnd; }
  const WindowSurfacePtr& surface() const { return surface_; }
  // True while the widget presents its surface: a repaint asked for then
  // would only start the same paint again.
  bool painting() const { return painting_; }
  // The window's content is to be drawn again: the next paint runs its
  // WM_PAINT handler (Invalidate).
  void Invalidate();
  // The surface changed under a DC (a renderer's picture): it only needs
  // presenting. A paint asked for by nothing else skips WM_PAINT, as
  // drawing through a DC does not invalidate a window.
  void Present();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // Tab is a key for the window, not Qt's focus chain.
  bool focusNextPrevChild(bool next) override;

 private:
  bool presentOnly_ = false;  // a Present() is pending
  bool redraw_ = false;       // an Invalidate() is pending
  enum class Press { Down, Up, DoubleClick };
  void SendButton(Press press, QMouseEvent* event);
  void SendMouse(UINT message, WPARAM extra, QMouseEvent* event);
  void SendQueued(UINT message, WPARAM wParam, LPARAM lParam);
  void SendChars(HWND target, const QString& text);

  CWnd* owner_;
  HWND hwnd_ = nullptr;
  WindowSurfacePtr surface_;
  bool painting_ = false;
};

// The widget of a live window, or null (UI thread only).
WindowWidget* WidgetOf(HWND hwnd);

}  // namespace orvo::ui
