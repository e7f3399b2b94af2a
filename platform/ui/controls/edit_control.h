// CEdit: a single-line edit field hosting a Qt line edit. Its text is
// reached with WM_SETTEXT/WM_GETTEXT (or the members below), its selection
// with EM_SETSEL/EM_GETSEL/EM_REPLACESEL; it sends EN_CHANGE to its parent
// when the text changes. Colours come from the parent's answer to
// WM_CTLCOLOREDIT (the DC's text colour and the brush it answers).
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/hosted_widget.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/window/wnd.h"

class QLineEdit;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETREADONLY = 0x00CF;

constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;

class CEdit : public CWnd {
 public:
  CEdit();
  ~CEdit() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetWindowText(LPCWSTR text);
  void GetWindowText(CString& text) const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
  void LimitText(int max);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  // Asks the parent for the colours again (WM_CTLCOLOREDIT).
  void RefreshColors();

  QLineEdit* lineEdit() const { return line_; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool EditingCharacter(wchar_t ch);

  orvo::ui::LiveWidget<QLineEdit> line_{this};
  // Also keeps the edit's own copy of its font, shown by the line when it
  // is made (a dialog's font comes before it).
  orvo::ui::HostedWidget host_;
};
