// CToolTipCtrl: a tooltip window. Tools are windows (or rectangles of a
// window) with a text; the owner relays its mouse messages to the tooltip
// (TTM_RELAYEVENT), and when the pointer rests on an active tool for the
// initial delay the text shows in a small popup beside the pointer. A
// button message or leaving the tool hides it; so does the pointer going
// off the tool's window, which the tooltip watches itself while its tip is
// up, since an owner relays only what reaches the tool's window.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/window/wnd.h"

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_ADDTOOL = WM_USER + 50;
constexpr UINT TTM_DELTOOL = WM_USER + 51;
constexpr UINT TTM_GETTEXT = WM_USER + 56;
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 57;

// Timer of the initial delay; the tip shows after it.
constexpr UINT_PTR kToolTipShowTimer = 1;
constexpr UINT kToolTipInitialDelay = 500;
// Timer that looks, while the tip is up, whether the pointer is still over
// the tool's window.
constexpr UINT_PTR kToolTipLeaveTimer = 2;
constexpr UINT kToolTipLeaveCheck = 100;

struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;
  RECT rect{};
  LPCWSTR lpszText = nullptr;  // TTM_GETTEXT: a buffer of at least 80 characters
};

class QLabel;

class CToolTipCtrl : public CWnd {
 public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;

  BOOL Create(CWnd* parent, DWORD style = 0);
  // A tool: the whole window `wnd` when `rect` is null (identified by its
  // handle), else that rectangle of it, identified by `id`.
  BOOL AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
  void UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id = 0);
  void GetText(CString& text, CWnd* wnd, UINT_PTR id = 0) const;
  void Activate(BOOL activate);
  void RelayEvent(MSG* msg);
  void SetTipBkColor(COLORREF color);
  int GetToolCount() const;

  // What shows now: whether the tip is up and its text (for tests).
  bool IsTipShown() const;
  CString ShownText() const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Tool {
    HWND hwnd;
    UINT_PTR id;
    bool wholeWindow;
    CRect rect;
    CString text;
  };
  Tool* Find(HWND hwnd, UINT_PTR id);
  const Tool* Find(HWND hwnd, UINT_PTR id) const;
  const Tool* ToolAt(HWND hwnd, CPoint point) const;
  void Relay(const MSG& msg);
  void ShowTip();
  void HideTip();
  // Nothing pending, nothing shown.
  void Cancel();

  std::vector<Tool> tools_;
  bool active_ = false;
  COLORREF background_ = RGB(255, 255, 225);
  HWND pendingWindow_ = nullptr;  // the tool the pointer rests on
  UINT_PTR pendingId_ = 0;
  CPoint pendingPoint_;
  bool shown_ = false;
  orvo::ui::LiveWidget<QLabel> label_{this};
};
