// CMonthCalCtrl: a month calendar hosting a Qt calendar. Scrolling to
// another month moves the selection to the same day of that month (the
// last day when the month is shorter) and reports it like a click does,
// with MCN_SELCHANGE; a click on a day sends MCN_SELCHANGE then MCN_SELECT.
// With MCS_DAYSTATE the parent is asked for the bold days of the shown
// months (MCN_GETDAYSTATE) whenever they change.
#pragma once

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/hosted_widget.h"
#include "platform/ui/controls/live_widget.h"
#include "platform/ui/window/wnd.h"

class QCalendarWidget;
class QDate;

constexpr DWORD MCS_DAYSTATE = 0x0001;
constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
constexpr DWORD MCS_NOTODAY = 0x0010;

constexpr UINT MCM_FIRST = 0x1000;
constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
constexpr UINT MCM_GETMONTHRANGE = MCM_FIRST + 7;
constexpr UINT MCM_SETDAYSTATE = MCM_FIRST + 8;
constexpr UINT MCM_GETMINREQRECT = MCM_FIRST + 9;
constexpr UINT MCM_SETCOLOR = MCM_FIRST + 10;
constexpr UINT MCM_GETCOLOR = MCM_FIRST + 11;
constexpr UINT MCM_GETRANGE = MCM_FIRST + 17;
constexpr UINT MCM_SETRANGE = MCM_FIRST + 18;

constexpr int MCSC_BACKGROUND = 0;
constexpr int MCSC_TEXT = 1;
constexpr int MCSC_TITLEBK = 2;
constexpr int MCSC_TITLETEXT = 3;
constexpr int MCSC_MONTHBK = 4;
constexpr int MCSC_TRAILINGTEXT = 5;

// MCM_GETMONTHRANGE: the wholly shown month, or every month with a day on
// show (the day states' range).
constexpr DWORD GMR_VISIBLE = 0;
constexpr DWORD GMR_DAYSTATE = 1;

constexpr DWORD GDTR_MIN = 0x0001;
constexpr DWORD GDTR_MAX = 0x0002;

constexpr UINT MCN_SELECT = static_cast<UINT>(-746);
constexpr UINT MCN_GETDAYSTATE = static_cast<UINT>(-747);
constexpr UINT MCN_SELCHANGE = static_cast<UINT>(-749);

// Bit n - 1 set: day n is drawn bold.
using MONTHDAYSTATE = DWORD;

struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
};
using NMSELECT = NMSELCHANGE;

struct NMDAYSTATE {
  NMHDR nmhdr;
  SYSTEMTIME stStart;  // the first month asked about, day 1
  int cDayState;
  MONTHDAYSTATE* prgDayState;
};

// A colour index without a colour of its own.
constexpr COLORREF kCalendarDefaultColor = 0xFFFFFFFF;

class CMonthCalCtrl : public CWnd {
 public:
  CMonthCalCtrl();
  ~CMonthCalCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  BOOL SetCurSel(const SYSTEMTIME& date);
  BOOL GetCurSel(SYSTEMTIME* date) const;
  BOOL SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum);
  DWORD GetRange(SYSTEMTIME* minimum, SYSTEMTIME* maximum) const;
  COLORREF SetColor(int index, COLORREF color);
  COLORREF GetColor(int index) const;
  BOOL GetMinReqRect(RECT* rect) const;
  // Shrinks the window to the smallest size that shows a whole month.
  BOOL SizeMinReq();
  // The months shown: the selected one and the trailing days of its
  // neighbours, as (first month, count).
  int ShownMonths(SYSTEMTIME* first) const;
  // MCM_GETMONTHRANGE: the count of months in the range and its first and
  // last day (`range`, two entries, may be null). GMR_DAYSTATE starts in
  // the previous month, whose last days the first row shows, and ends in the
  // next month, as the day states count them.
  int GetMonthRange(DWORD flag, SYSTEMTIME* range) const;
  // Whether day `date` is drawn bold now.
  bool IsBold(const SYSTEMTIME& date) const;
  // Scrolls the calendar by `months` as its arrows do.
  void ScrollMonths(int months);
  // Clicks the day `date` as the operator does.
  void ClickDay(const SYSTEMTIME& date);

  QCalendarWidget* calendar() const { return calendar_; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPageChanged(int year, int month);
  void OnClicked(const QDate& date);
  void Notify(UINT code);
  void AskDayStates();
  void ApplyDayStates(const SYSTEMTIME& first, int count, const MONTHDAYSTATE* states);
  void ApplyColors();

  orvo::ui::LiveWidget<QCalendarWidget> calendar_{this};
  orvo::ui::HostedWidget host_;
  COLORREF colors_[6] = {kCalendarDefaultColor, kCalendarDefaultColor, kCalendarDefaultColor,
                         kCalendarDefaultColor, kCalendarDefaultColor, kCalendarDefaultColor};
  bool hasMin_ = false;
  bool hasMax_ = false;
  SYSTEMTIME min_{};
  SYSTEMTIME max_{};
  bool quiet_ = false;  // selection set by a message: no notification
};
