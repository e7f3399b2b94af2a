// CComboBox: a drop-down list (CBS_DROPDOWNLIST) or an editable combo
// (CBS_DROPDOWN) hosting a Qt combo box. Choosing an entry sends
// CBN_SELCHANGE to the parent, typing into an editable one CBN_EDITCHANGE;
// opening and closing the list send CBN_DROPDOWN and CBN_CLOSEUP.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/hosted_widget.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/window/wnd.h"

// Declares the desktop-style combo box constants (CBS_ styles, CB_ messages with CB_ERR as their
// failure answer, and CBN_ notification codes) and CComboBox, a CWnd whose messages end in its
// DefWindowProc override. The Qt combo is held in combo_, a LiveWidget bound to the owning window.
// The other member, host_, is a HostedWidget; in this layer that keeps the control's own font copy
// and sizes the hosted widget to the window on WM_SIZE. It also lets the window see keys and
// pointer moves before the widget does. The item members answer with an index or a count as int.
class QComboBox;
class QString;

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;

constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr LRESULT CB_ERR = -1;

constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;

class CComboBox : public CWnd {
 public:
  CComboBox();
  ~CComboBox() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  void GetLBText(int index, CString& text) const;
  int FindStringExact(int start, LPCWSTR text) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  void SetWindowText(LPCWSTR text);
  void GetWindowText(CString& text) const;

  QComboBox* combo() const { return combo_; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Insert(int at, const QString& text);

  // Bound to this window when the object is constructed, before Create runs.
  orvo::ui::LiveWidget<QComboBox> combo_{this};
  orvo::ui::HostedWidget host_;
};
