// The children of the date picker CDateTimeEditCtrl: the edit that holds
// the date as text (Up and Down step the field under the caret), the drop
// button, the popup that opens below the control and the month calendar in
// it, which holds the mouse capture while it is open.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/controls/button_control.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/month_calendar.h"

class CDateTimeEditCtrl;

class CDateTimeEditCtrlEditCtrl : public CEdit {
 public:
  CDateTimeEditCtrlEditCtrl();
  BOOL PreTranslateMessage(MSG* msg) override;

  bool m_bReadOnlyLook = false;
  bool m_bCharFilter = false;
  CString m_strAllowedChars;
  bool m_bArrowStepping = true;

  // The two locale values every edit shares, read by the first one made.
  static CString& DateSeparator();
  static CString& ShortDatePattern();
  // WM_SETTINGCHANGE of "intl": the separator is read again.
  static void ReadSeparatorAgain();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Step(bool up);
  CDateTimeEditCtrl* Control() const;
};

// Keys seen before translation by the edit and the button alike: Escape
// and Return close an open calendar, F4 opens or closes it.
BOOL DatePickerPreTranslate(CWnd* child, MSG* msg);

class CDateTimeEditCtrlButton : public CButton {
 public:
  BOOL PreTranslateMessage(MSG* msg) override { return DatePickerPreTranslate(this, msg); }
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  CWnd* m_pWndLastFocus = nullptr;
  bool m_bRestoreFocus = false;
  bool m_bReadOnly = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawCaption(CDC* dc, const CRect& face, const CString& caption) override;
};

class CDateTimeEditCtrlMonthCalCtrl : public CMonthCalCtrl {
 public:
  UINT m_nPassThroughDown = 0;  // a button-down message let through unchecked
  HWND m_hOwnerControl = nullptr;  // the date picker that owns the calendar

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CDateTimeEditCtrlCalendarWnd : public CWnd {
 public:
  explicit CDateTimeEditCtrlCalendarWnd(CDateTimeEditCtrl* owner, DWORD calendarStyle = 0);
  ~CDateTimeEditCtrlCalendarWnd() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent);
  BOOL DestroyWindow() override;
  CDateTimeEditCtrlMonthCalCtrl* GetMonthCalCtrl() const { return m_pMonthCal; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CDateTimeEditCtrlMonthCalCtrl* m_pMonthCal = nullptr;
  CDateTimeEditCtrl* m_pOwner;
  DWORD m_dwMonthCalStyle;
};
