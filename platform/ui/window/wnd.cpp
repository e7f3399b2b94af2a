/*
 * Implements the window object over a Qt widget. CreateEx builds the widget, registers the window
 * for its handle and then runs WM_CREATE; DestroyWindow destroys owned windows, runs WM_DESTROY,
 * then destroys children, unregisters, disposes the widget and calls PostNcDestroy last. Messages
 * reach handlers through WindowProc, which tries the message map, then OnCommand for commands,
 * then DefWindowProc. Visibility and disabled state live in style_ as well as on the widget, so
 * they read back as window styles. The deletedDuringDestroy_ pointer ties the destructor to a
 * DestroyWindow in progress, so an object deleted by its own WM_DESTROY handler still completes
 * destruction.
 */
#include "platform/ui/window/wnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "platform/ui/window/icon_image.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/internal/display_gone.h"
#include "platform/ui/window/internal/nested_loops.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/thread_rules.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/window_widget.h"

using orvo::ui::WindowWidget;

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (deletedDuringDestroy_) {
    // Deleted by a handler of its own WM_DESTROY (or by the PostNcDestroy of
    // a parent that handler destroyed): the destruction ends here, and the
    // DestroyWindow below on the stack learns that the object is gone.
    *deletedDuringDestroy_ = true;
    // FinishDestroy still destroys children, unregisters and disposes the widget; the
    // DestroyWindow below then sees the flag and returns without touching members or calling
    // PostNcDestroy.
    FinishDestroy();
    return;
  }
  // A window still alive when its object is deleted is destroyed here, taking its owned and child
  // windows with it.
  if (m_hWnd) DestroyWindow();
}

// Null for unknown or destroyed handles.
CWnd* CWnd::FromHandle(HWND hwnd) { return orvo::ui::LookupWindow(hwnd); }

QWidget* CWnd::widget() const { return widget_; }

const orvo::ui::MessageMap* CWnd::GetThisMessageMap() {
  // An empty map for the base class, so a plain CWnd handles messages only through OnCommand and
  // DefWindowProc.
  static const orvo::ui::MessageMap map{nullptr, {}};
  return &map;
}

const orvo::ui::MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  orvo::ui::CheckWindowThread("CWnd::CreateEx");
  // A second create on a live object fails and leaves the existing window untouched.
  if (m_hWnd) return FALSE;
  // WS_CHILD without a parent that has a widget makes a top-level window instead, e.g. a child
  // style with a null parent.
  const bool child = (style & WS_CHILD) != 0 && parent && parent->widget_;
  widget_ = new WindowWidget(this, child ? parent->widget_ : nullptr, !child);
  if (!child) {
    Qt::WindowFlags flags = Qt::Window;
    if (!(style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    widget_->setWindowFlags(flags);
  }
  style_ = style;
  exStyle_ = exStyle;
  controlId_ = static_cast<int>(id);
  // Registered before WM_CREATE so the handler already sees a valid m_hWnd and can create children
  // under it; a null class name registers as the empty name.
  m_hWnd = orvo::ui::RegisterWindow(this, className ? className : L"", child ? parent->m_hWnd : nullptr,
                                    widget_->surface());
  // Windows that are tab stops take the focus when clicked (the widget does
  // that); others only through SetFocus.
  widget_->setFocusPolicy((style & WS_TABSTOP) ? Qt::ClickFocus : Qt::NoFocus);
  widget_->setAttribute(Qt::WA_InputMethodEnabled, true);
  if (style & WS_DISABLED) widget_->setEnabled(false);
  // Widget events drop their messages while the handle is null; from here on they carry this
  // window's handle.
  widget_->SetHandle(m_hWnd);
  if (windowName) SetWindowText(windowName);
  widget_->setGeometry(rect.left, rect.top, std::max<LONG>(rect.right - rect.left, 0),
                       std::max<LONG>(rect.bottom - rect.top, 0));
  // Sized explicitly because Qt holds a hidden widget's resize event back until it is shown.
  widget_->surface()->Resize(widget_->width(), widget_->height());
  // A WM_CREATE handler that returns -1 aborts creation: the window is destroyed and CreateEx
  // returns FALSE.
  if (WindowProc(WM_CREATE, 0, 0) == -1) {
    DestroyWindow();
    return FALSE;
  }
  // m_hWnd is checked again because the WM_CREATE handler may have destroyed the window.
  if (child && m_hWnd && parent->m_hWnd) {
    if (const HFONT font = parent->FontForControls()) WindowProc(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (m_hWnd && (style & WS_VISIBLE)) {
    widget_->show();
  } else if (m_hWnd && child) {
    // Hidden on purpose: otherwise the child would show with its parent.
    widget_->hide();
  }
  // FALSE when a handler destroyed the window during creation.
  return m_hWnd != nullptr;
}

void CWnd::DestroyChildren() {
  // The list is a snapshot; a child already destroyed by an earlier iteration gives null from
  // FromHandle and is skipped.
  for (HWND child : orvo::ui::ChildrenOf(m_hWnd)) {
    if (CWnd* wnd = FromHandle(child)) wnd->DestroyWindow();
  }
}

void CWnd::DestroyOwned() {
  for (HWND owned : orvo::ui::OwnedBy(m_hWnd)) {
    if (CWnd* wnd = FromHandle(owned)) wnd->DestroyWindow();
  }
}

void CWnd::FinishDestroy() {
  const HWND hwnd = m_hWnd;
  // Children go first, while this window is still registered as their parent.
  DestroyChildren();
  // Timers, pending sends, queued messages, focus, capture and tracking
  // learn of it from the registry.
  orvo::ui::UnregisterWindow(hwnd);
  if (widget_) {
    // Detached before hiding so any event the hide or disposal raises finds no owner and sends no
    // message.
    widget_->Detach();
    widget_->hide();
    orvo::ui::DisposeWidget(widget_);
    widget_ = nullptr;
  }
  m_hWnd = nullptr;
}

BOOL CWnd::DestroyWindow() {
  orvo::ui::CheckWindowThread("CWnd::DestroyWindow");
  // A window gets WM_DESTROY once: a second call made while it is being
  // destroyed (by its own WM_DESTROY handler, or through a parent that
  // handler destroys) returns at once.
  if (!m_hWnd || destroying_) return FALSE;
  destroying_ = true;
  // Owned windows are destroyed before this window's WM_DESTROY, children only after it in
  // FinishDestroy.
  DestroyOwned();
  bool deleted = false;
  // The destructor sets this local flag if a WM_DESTROY handler deletes the object; after that no
  // member may be touched.
  deletedDuringDestroy_ = &deleted;
  WindowProc(WM_DESTROY, 0, 0);
  // The object is gone and the destructor has already finished the destruction.
  if (deleted) return TRUE;
  deletedDuringDestroy_ = nullptr;
  FinishDestroy();
  // destroying_ is cleared before PostNcDestroy, which runs last because it may delete the object.
  destroying_ = false;
  PostNcDestroy();
  return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  UINT code = 0;
  UINT id = 0;
  // Only WM_COMMAND is matched by notification code and control id, e.g. wParam 0x00010064 gives
  // code 1 and id 100.
  if (message == WM_COMMAND) {
    code = HIWORD(wParam);
    id = LOWORD(wParam);
  }
  if (const auto* entry = orvo::ui::FindEntry(GetMessageMap(), message, code, id)) {
    return entry->handler(this, wParam, lParam);
  }
  // A command that no map entry takes goes to OnCommand, and if that returns FALSE on to
  // DefWindowProc.
  if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
  return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // By default a close destroys the window through OnClose.
      OnClose();
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Unhandled wheel turns go to the parent, as scrolling containers expect.
      if (const HWND parent = orvo::ui::ParentOf(m_hWnd)) return SendMessageW(parent, message, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDOWN:
      // A press "on the caption": the window system moves the window with
      // the pointer.
      if (wParam == HTCAPTION) StartWindowMove();
      return 0;
    case WM_SETICON:
      // The result is the previous icon of the chosen size.
      return reinterpret_cast<LRESULT>(SetIcon(reinterpret_cast<HICON>(lParam), wParam == ICON_BIG));
    case WM_ERASEBKGND:
      // Fills the whole surface with the background colour under the surface lock and returns 1;
      // without a background it returns 0 and leaves the pixels as they are.
      if (hasBackground_ && widget_) {
        auto surface = widget_->surface();
        orvo::ui::SurfaceLock lock(*surface);
        surface->image().fill(QColor(GetRValue(background_), GetGValue(background_), GetBValue(background_)));
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::OnPaint() {}

void CWnd::OnClose() { DestroyWindow(); }

void CWnd::PaintFromQt() {
  if (!m_hWnd) return;
  // An Invalidate(TRUE) since the last paint erases once before WM_PAINT.
  if (eraseNext_) {
    eraseNext_ = false;
    WindowProc(WM_ERASEBKGND, 0, 0);
  }
  // Checked again because the erase handler may have destroyed the window.
  if (m_hWnd) WindowProc(WM_PAINT, 0, 0);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ShowWindow(int command) {
  orvo::ui::CheckWindowThread("CWnd::ShowWindow");
  if (!widget_) return FALSE;
  // The style records the window's own visibility (GetStyle shows it);
  // whether it can be seen also depends on its parents (IsWindowVisible).
  const BOOL wasVisible = (style_ & WS_VISIBLE) != 0;
  // Every command except SW_HIDE, minimizing included, marks the window visible in its style.
  if (command == SW_HIDE) {
    style_ &= ~WS_VISIBLE;
  } else {
    style_ |= WS_VISIBLE;
  }
  switch (command) {
    case SW_HIDE: widget_->hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: widget_->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: widget_->showNormal(); break;
    default: widget_->show(); break;
  }
  // Returns the previous WS_VISIBLE bit, not what is on screen, e.g. TRUE for a shown child of a
  // hidden parent.
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
  if (!widget_) return FALSE;
  // Visible when it and every parent have WS_VISIBLE.
  for (HWND hwnd = m_hWnd; hwnd; hwnd = orvo::ui::ParentOf(hwnd)) {
    const CWnd* wnd = orvo::ui::LookupWindow(hwnd);
    // A parent link to a destroyed window gives FALSE, as LookupWindow finds nothing for it.
    if (!wnd || !(wnd->style_ & WS_VISIBLE)) return FALSE;
  }
  return TRUE;
}

BOOL CWnd::IsIconic() const { return widget_ && (widget_->windowState() & Qt::WindowMinimized); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  orvo::ui::CheckWindowThread("CWnd::MoveWindow");
  if (!widget_) return;
  const QSize before = widget_->size();
  // Negative sizes clamp to zero.
  widget_->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  if (!widget_->isVisible() && widget_->size() != before) {
    // Qt holds a hidden widget's resize back until it is shown; the window
    // learns its size now (WM_SIZE, surface) as it would on screen.
    QResizeEvent resized(widget_->size(), before);
    QCoreApplication::sendEvent(widget_, &resized);
    // Cleared so Qt does not deliver the same resize again when the widget is shown.
    widget_->setAttribute(Qt::WA_PendingResizeEvent, false);
  }
  if (repaint) Invalidate();
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  // Placing after a given window is not done: a non-null insertAfter without SWP_NOZORDER fails.
  if (!widget_ || (insertAfter && !(flags & SWP_NOZORDER))) return FALSE;
  const QRect now = widget_->geometry();
  if (flags & SWP_NOMOVE) {
    x = now.x();
    y = now.y();
  }
  if (flags & SWP_NOSIZE) {
    width = now.width();
    height = now.height();
  }
  // Always repaints; without SWP_NOZORDER the window is then raised above its siblings.
  MoveWindow(x, y, width, height, TRUE);
  if (!(flags & SWP_NOZORDER)) widget_->raise();
  return TRUE;
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{};
  if (!widget_) return;
  // Top-level windows report their frame including the window manager's border; children report
  // their client area mapped to screen coordinates. Right and bottom are exclusive, e.g. a 100x50
  // child at screen (10,20) gives {10,20,110,70}.
  const QRect g = widget_->isWindow() ? widget_->frameGeometry()
                                      : QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
  *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{};
  // The client rectangle always starts at 0,0; a window without a widget reports an empty one.
  if (widget_) *rect = RECT{0, 0, widget_->width(), widget_->height()};
}

void CWnd::SetWindowText(LPCWSTR text) {
  orvo::ui::CheckWindowThread("CWnd::SetWindowText");
  const std::wstring title(text ? text : L"");
  // Recorded in the registry first, so FindWindowW and GetWindowText still see the title after the
  // display is gone.
  if (m_hWnd) orvo::ui::SetRegisteredTitle(m_hWnd, title);
  // A top-level window's caption goes to the window system: not once the
  // display is gone (the title stays recorded).
  if (widget_ && !(widget_->isWindow() && orvo::ui::DisplayGone()))
    widget_->setWindowTitle(QString::fromStdWString(title));
}

void CWnd::GetWindowText(CString& text) const {
  // With the display gone a top-level window's title comes from the registry, where SetWindowText
  // still records it; otherwise it is read from the widget.
  if (m_hWnd && widget_ && widget_->isWindow() && orvo::ui::DisplayGone()) {
    text = CString(orvo::ui::RegisteredTitle(m_hWnd));
    return;
  }
  text = widget_ ? CString(widget_->windowTitle().toStdWString()) : CString();
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  HICON& slot = bigIcon ? bigIcon_ : smallIcon_;
  const HICON previous = slot;
  slot = icon;
  // Only the big icon reaches the widget, the small one is just stored; a null icon leaves the
  // widget's current icon in place.
  if (widget_ && icon && bigIcon) {
    widget_->setWindowIcon(QIcon(QPixmap::fromImage(orvo::ui::FromHandle(icon)->image)));
  }
  return previous;
}

HICON CWnd::GetIcon(BOOL bigIcon) const { return bigIcon ? bigIcon_ : smallIcon_; }

CWnd* CWnd::GetParent() const { return FromHandle(orvo::ui::ParentOf(m_hWnd)); }

CWnd* CWnd::GetDlgItem(int id) const {
  // Searches direct children only, oldest first; with duplicate ids the oldest child wins.
  for (HWND child : orvo::ui::ChildrenOf(m_hWnd)) {
    CWnd* wnd = FromHandle(child);
    if (wnd && wnd->controlId_ == id) return wnd;
  }
  return nullptr;
}

// The handle returned by the global SetFocus is turned back into an object, null if that window is
// gone.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

BOOL CWnd::EnableWindow(BOOL enable) {
  orvo::ui::CheckWindowThread("CWnd::EnableWindow");
  // Returns whether the window was disabled before, e.g. TRUE when enabling a disabled window.
  const BOOL wasDisabled = !IsWindowEnabled();
  if (enable) {
    style_ &= ~WS_DISABLED;
  } else {
    style_ |= WS_DISABLED;
  }
  if (widget_) widget_->setEnabled(enable != FALSE);
  return wasDisabled;
}

// A window without a handle counts as disabled.
BOOL CWnd::IsWindowEnabled() const { return m_hWnd && !(style_ & WS_DISABLED); }

void CWnd::Invalidate(BOOL erase) {
  orvo::ui::CheckWindowThread("CWnd::Invalidate");
  // The erase request stays set until the next paint, so Invalidate(TRUE) followed by
  // Invalidate(FALSE) still erases.
  if (erase) eraseNext_ = true;
  if (widget_) widget_->Invalidate();
}

void CWnd::UpdateWindow() {
  orvo::ui::CheckWindowThread("CWnd::UpdateWindow");
  // repaint() paints at once instead of waiting for the event loop, so a pending invalidation runs
  // WM_PAINT before this returns.
  if (widget_) widget_->repaint();
}


