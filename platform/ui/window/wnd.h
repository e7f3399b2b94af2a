// CWnd: a window of the layer. Each window is a Qt widget with a retained
// surface; messages reach the class's message map through WindowProc.
// Windows are created, used and destroyed on the UI thread only; other
// threads talk to them through PostMessageW/SendMessageW and IsWindow.
#pragma once

#include <map>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/ui/window/message_map.h"
#include "platform/ui/window/messages.h"

class QWidget;

namespace orvo::ui {
class WindowWidget;
}

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// ShowWindow commands.
// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Button notifications carried by WM_COMMAND.
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;

// Mouse key flags of mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;
constexpr UINT MK_XBUTTON1 = 0x0020;
constexpr UINT MK_XBUTTON2 = 0x0040;
// HIWORD(wParam) of WM_XBUTTON* messages.
constexpr UINT XBUTTON1 = 0x0001;
constexpr UINT XBUTTON2 = 0x0002;

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  // The window object of a live handle (UI thread only); null otherwise.
  static CWnd* FromHandle(HWND hwnd);

  // Creates the window. `className` is what FindWindowW matches; a null
  // parent makes a top-level window.
  virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);
  BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, className, windowName, style, rect, parent, id);
  }
  // Destroys the windows it owns, sends WM_DESTROY, destroys the child
  // windows, frees the handle. Once per window: a call made while the
  // window is being destroyed returns FALSE at once.
  virtual BOOL DestroyWindow();

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Sees queued (posted and input) messages of this window and its children
  // before dispatch; TRUE consumes the message.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Called after the window is gone; the object may delete itself here.
  virtual void PostNcDestroy() {}

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Shows or hides the window and sets or clears WS_VISIBLE in its style;
  // returns whether WS_VISIBLE was set before.
  BOOL ShowWindow(int command);
  // TRUE when the window and each of its parents have WS_VISIBLE.
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  // Moves and sizes the window as MoveWindow does; SWP_NOMOVE keeps its
  // position, SWP_NOSIZE its size. Without SWP_NOZORDER it goes on top of
  // its siblings (`insertAfter` null, the top); placing it after another
  // window is not offered (FALSE, nothing changes).
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  // Outer rectangle in screen coordinates (child windows: also screen).
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void SetWindowText(LPCWSTR text);
  void GetWindowText(CString& text) const;
  HICON SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const;
  CWnd* GetParent() const;
  int GetDlgCtrlID() const { return controlId_; }
  CWnd* GetDlgItem(int id) const;
  // Keyboard focus and mouse capture (input.h has the rules).
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  // A disabled window gets no mouse or key input. Returns whether it was
  // disabled before.
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  DWORD GetStyle() const { return style_; }
  // Changes the style record; WS_CHILD and WS_POPUP take effect with the
  // next SetParent.
  BOOL ModifyStyle(DWORD remove, DWORD add);
  // Moves the window under another parent (null: top-level, frameless).
  // Its position numbers are kept, now in the new parent's coordinates (the
  // screen's for a top-level window); a visible window stays visible.
  // Returns the previous parent.
  CWnd* SetParent(CWnd* parent);
  // A top-level window kept above the others (or no longer).
  void SetTopMost(BOOL topMost);
  DWORD GetExStyle() const { return exStyle_; }
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unusedProc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // The Qt widget behind the window (layer code and tests only).
  QWidget* widget() const;

  // Walks the PreTranslateMessage chain of a queued message: the target,
  // then its parents, by handle (a handler may destroy its window). TRUE
  // when one consumed it.
  static BOOL WalkPreTranslate(MSG* msg);

 protected:
  static const ::orvo::ui::MessageMap* GetThisMessageMap();
  virtual const ::orvo::ui::MessageMap* GetMessageMap() const;
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

  // Default handlers a message map may name.
  void OnPaint();
  void OnClose();
  void OnDestroy() {}
  void OnTimer(UINT_PTR) {}
  void OnSize(UINT, int, int) {}

  // The font the controls created in this window start with (WM_SETFONT
  // right after their WM_CREATE): a dialog's template font; none here.
  virtual HFONT FontForControls() const { return nullptr; }

  // Background colour used to erase the surface; none by default (video
  // windows draw every pixel themselves).
  void SetBackgroundColor(COLORREF color) { background_ = color; hasBackground_ = true; }

 private:
  friend class orvo::ui::WindowWidget;
  void PaintFromQt();
  void StartWindowMove();
  void DestroyChildren();
  void DestroyOwned();
  // Children, registry record and widget: what follows WM_DESTROY.
  void FinishDestroy();

  orvo::ui::WindowWidget* widget_ = nullptr;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  int controlId_ = 0;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  COLORREF background_ = 0;
  bool hasBackground_ = false;
  bool eraseNext_ = true;
  bool destroying_ = false;
  // Set while WM_DESTROY is handled: the destructor marks it when the
  // object is deleted inside that handler.
  bool* deletedDuringDestroy_ = nullptr;
};
