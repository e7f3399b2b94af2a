/*
 * Implements the month calendar on top of a QCalendarWidget. Window messages and the wrapper
 * methods both end up in DefWindowProc, which reads and changes the widget. The widget's Qt
 * signals come back through OnPageChanged, OnClicked and the selection handler and become
 * notifications to the parent. Range limits, colours and the quiet_ flag are kept here beside the
 * widget, and the colours are written into its palettes again on each change. Any notification may
 * lead the parent to destroy the window and free this object, so code that runs after one first
 * checks the saved handle with IsWindow.
 */
#include "platform/ui/controls/month_calendar.h"

#include "platform/ui/locale_dates.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <algorithm>
#include <cstdlib>

namespace {

// Fields are taken as they are; an impossible day gives an invalid QDate, which MCM_SETCURSEL
// rejects.
QDate ToQDate(const SYSTEMTIME& d) { return QDate(d.wYear, d.wMonth, d.wDay); }

SYSTEMTIME FromQDate(const QDate& d) { return orvo::ui::MakeSystemDate(d.year(), d.month(), d.day()); }

// Only the red, green and blue bytes are used.
QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The look of a calendar nobody coloured.
constexpr COLORREF kDefaults[6] = {RGB(255, 255, 255), RGB(0, 0, 0),       RGB(153, 180, 209),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(109, 109, 109)};

}  // namespace

CMonthCalCtrl::CMonthCalCtrl() = default;

CMonthCalCtrl::~CMonthCalCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The window exists before the widget, so calendar_ is set only once there is a handle.
  if (!CWnd::Create(L"SysMonthCal32", nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  calendar_ = new QCalendarWidget();
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setSelectedDate(ToQDate(orvo::ui::Today()));
  const HWND self = m_hWnd;
  // Each handler captures the handle as well as this and checks IsWindow first, so a signal that
  // arrives after the window is gone does nothing.
  QObject::connect(calendar_, &QCalendarWidget::currentPageChanged, calendar_, [this, self](int year, int month) {
    if (IsWindow(self)) OnPageChanged(year, month);
  });
  QObject::connect(calendar_, &QCalendarWidget::selectionChanged, calendar_, [this, self] {
    if (IsWindow(self) && !quiet_) Notify(MCN_SELCHANGE);
  });
  QObject::connect(calendar_, &QCalendarWidget::clicked, calendar_, [this, self](const QDate& date) {
    if (IsWindow(self)) OnClicked(date);
  });
  host_.Host(this, calendar_);
  ApplyColors();
  // Day states are asked for last, because the parent may destroy the calendar while it answers
  // and nothing but the return follows.
  AskDayStates();
  return TRUE;
}

void CMonthCalCtrl::Notify(UINT code) {
  NMSELCHANGE change{};
  change.nmhdr.code = code;
  // Both ends of the reported selection are the single selected day.
  change.stSelStart = change.stSelEnd = FromQDate(calendar_->selectedDate());
  orvo::ui::NotifyParent(m_hWnd, &change.nmhdr);
}

// ClickDay selects the day before it emits clicked, so MCN_SELCHANGE goes out first and this
// MCN_SELECT follows it.
void CMonthCalCtrl::OnClicked(const QDate&) { Notify(MCN_SELECT); }

// Scrolling keeps the day: the 31st becomes the last day of a shorter month.
// The parent hears MCN_SELCHANGE inside setSelectedDate and may destroy the
// calendar and free this object there.
void CMonthCalCtrl::OnPageChanged(int year, int month) {
  const HWND self = m_hWnd;
  const QDate selected = calendar_->selectedDate();
  const QDate first(year, month, 1);
  // For example, a selected January 31 moved to a February with 28 days gives February 28, while
  // January 15 stays on the 15th.
  const QDate moved(year, month, std::min(selected.day(), first.daysInMonth()));
  // When the day is unchanged, no selection is set and no MCN_SELCHANGE is sent.
  if (moved != selected) calendar_->setSelectedDate(moved);
  // The new page's day states are asked for only if the parent kept the window through the
  // selection notification.
  if (IsWindow(self)) AskDayStates();
}

// The count is always three and starts with the month before the shown page. A March page gives
// February 1 as first, so the months are February, March and April, which matches the three states
// that AskDayStates offers.
int CMonthCalCtrl::ShownMonths(SYSTEMTIME* first) const {
  const QDate page(calendar_->yearShown(), calendar_->monthShown(), 1);
  if (first) *first = FromQDate(page.addMonths(-1));
  return 3;
}

int CMonthCalCtrl::GetMonthRange(DWORD flag, SYSTEMTIME* range) const {
  const QDate page(calendar_->yearShown(), calendar_->monthShown(), 1);
  // The visible range is the whole shown month. For a February page in a leap year it runs from
  // February 1 to February 29 (28 days added), counted as one month.
  if (flag != GMR_DAYSTATE) {
    if (range) {
      range[0] = FromQDate(page);
      range[1] = FromQDate(page.addDays(page.daysInMonth() - 1));
    }
    return 1;
  }
  // The first row holds the first of the month and, before it, days of the
  // previous month (a whole row of them when the month starts a week).
  const int firstDay = static_cast<int>(calendar_->firstDayOfWeek());
  // Example: with Monday as the first day (1), a month starting on a Wednesday (3) gives lead (3 -
  // 1 + 7) % 7 = 2, so the grid starts two days before the 1st.
  int lead = (page.dayOfWeek() - firstDay + 7) % 7;
  // A month that starts on the week's first day still shows a full row of the month before.
  if (lead == 0) lead = 7;
  const QDate start = page.addDays(-lead);
  if (range) {
    range[0] = FromQDate(start);
    // The grid covers 6 rows of 7 days, so the last day is 41 days after start.
    range[1] = FromQDate(start.addDays(6 * 7 - 1));
  }
  return 3;
}

void CMonthCalCtrl::AskDayStates() {
  // This does nothing without MCS_DAYSTATE. The parent may change stStart, cDayState or
  // prgDayState in its answer, and whatever it leaves there is applied.
  if (!(GetStyle() & MCS_DAYSTATE)) return;
  MONTHDAYSTATE states[3] = {};
  NMDAYSTATE ask{};
  ask.nmhdr.code = MCN_GETDAYSTATE;
  ask.cDayState = ShownMonths(&ask.stStart);
  ask.prgDayState = states;
  // The parent may destroy the calendar and free this object while it answers.
  const HWND self = m_hWnd;
  orvo::ui::NotifyParent(self, &ask.nmhdr);
  if (IsWindow(self) && ask.prgDayState) ApplyDayStates(ask.stStart, ask.cDayState, ask.prgDayState);
}

void CMonthCalCtrl::ApplyDayStates(const SYSTEMTIME& first, int count, const MONTHDAYSTATE* states) {
  // A null date clears the formats of every date, so days that are no longer flagged lose their
  // bold.
  calendar_->setDateTextFormat(QDate(), QTextCharFormat());
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  const QDate start = ToQDate(first);
  for (int m = 0; m < count; ++m) {
    // m counts from first, so when this is called from AskDayStates, states[0] is the month before
    // the shown page.
    const QDate month = start.addMonths(m);
    // Capping at 31 keeps the shift inside the 32-bit word; states[m] = 0x5 sets bits 0 and 2, so
    // days 1 and 3 are bold.
    for (int day = 1; day <= month.daysInMonth() && day <= 31; ++day) {
      if (states[m] & (1u << (day - 1))) calendar_->setDateTextFormat(QDate(month.year(), month.month(), day), bold);
    }
  }
}

bool CMonthCalCtrl::IsBold(const SYSTEMTIME& date) const {
  // Reads back what ApplyDayStates set, and is false once the widget is gone.
  return calendar_ && calendar_->dateTextFormat(ToQDate(date)).fontWeight() == QFont::Bold;
}

void CMonthCalCtrl::ScrollMonths(int months) {
  // Each month's change is reported, and the parent may delete this object.
  const HWND self = m_hWnd;
  // Each step runs OnPageChanged, which may notify the parent, so the handle is checked again
  // before every step; a negative count scrolls backwards.
  for (int i = 0; i < std::abs(months) && IsWindow(self); ++i) {
    if (months > 0) {
      calendar_->showNextMonth();
    } else {
      calendar_->showPreviousMonth();
    }
  }
}

void CMonthCalCtrl::ClickDay(const SYSTEMTIME& date) {
  // What a click does: select (reported as a change) and report the click.
  const HWND self = m_hWnd;
  calendar_->setSelectedDate(ToQDate(date));
  // setSelectedDate sends MCN_SELCHANGE and may turn the page. clicked is emitted only if the
  // window survived, and it reaches OnClicked for MCN_SELECT.
  if (IsWindow(self)) emit calendar_->clicked(ToQDate(date));
}

BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME& date) {
  // Going through SendMessage gives the wrapper the same path as a raw MCM_SETCURSEL, including
  // the quiet selection.
  return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date)));
}

BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* date) const {
  if (!calendar_ || !date) return FALSE;
  *date = FromQDate(calendar_->selectedDate());
  return TRUE;
}

BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum) {
  SYSTEMTIME limits[2] = {};
  DWORD flags = 0;
  // A null bound leaves its GDTR flag out, which clears that limit.
  if (minimum) {
    limits[0] = *minimum;
    flags |= GDTR_MIN;
  }
  if (maximum) {
    limits[1] = *maximum;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendMessage(MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(limits)));
}

DWORD CMonthCalCtrl::GetRange(SYSTEMTIME* minimum, SYSTEMTIME* maximum) const {
  // Answers the GDTR flags of the limits that are set and fills only the non-null outputs.
  DWORD flags = 0;
  if (hasMin_) {
    flags |= GDTR_MIN;
    if (minimum) *minimum = min_;
  }
  if (hasMax_) {
    flags |= GDTR_MAX;
    if (maximum) *maximum = max_;
  }
  return flags;
}

COLORREF CMonthCalCtrl::SetColor(int index, COLORREF color) {
  return static_cast<COLORREF>(SendMessage(MCM_SETCOLOR, static_cast<WPARAM>(index), color));
}

COLORREF CMonthCalCtrl::GetColor(int index) const {
  // Past the six indices the marker itself is returned. An index with no colour of its own gets
  // its kDefaults entry, and storing the marker through MCM_SETCOLOR returns an index to that
  // default.
  if (index < 0 || index > 5) return kCalendarDefaultColor;
  return colors_[index] == kCalendarDefaultColor ? kDefaults[index] : colors_[index];
}

void CMonthCalCtrl::ApplyColors() {
  if (!calendar_) return;
  QPalette palette = calendar_->palette();
  palette.setColor(QPalette::Base, Q(GetColor(MCSC_MONTHBK)));
  palette.setColor(QPalette::Window, Q(GetColor(MCSC_BACKGROUND)));
  palette.setColor(QPalette::Text, Q(GetColor(MCSC_TEXT)));
  // The days of the neighbouring months are drawn in the disabled text.
  palette.setColor(QPalette::Disabled, QPalette::Text, Q(GetColor(MCSC_TRAILINGTEXT)));
  calendar_->setPalette(palette);
  // The title colours are applied only when Qt's navigation bar child is found by this object
  // name.
  if (QWidget* title = calendar_->findChild<QWidget*>("qt_calendar_navigationbar")) {
    QPalette bar = title->palette();
    bar.setColor(QPalette::Window, Q(GetColor(MCSC_TITLEBK)));
    bar.setColor(QPalette::Button, Q(GetColor(MCSC_TITLEBK)));
    bar.setColor(QPalette::ButtonText, Q(GetColor(MCSC_TITLETEXT)));
    bar.setColor(QPalette::WindowText, Q(GetColor(MCSC_TITLETEXT)));
    // The bar fills its background with the highlight role.
    bar.setColor(QPalette::Highlight, Q(GetColor(MCSC_TITLEBK)));
    bar.setColor(QPalette::HighlightedText, Q(GetColor(MCSC_TITLETEXT)));
    title->setPalette(bar);
    // Without auto-fill the bar's Window colour would not be painted.
    title->setAutoFillBackground(true);
  }
}

BOOL CMonthCalCtrl::GetMinReqRect(RECT* rect) const {
  if (!calendar_ || !rect) return FALSE;
  // Takes the larger of the two hints in each dimension, placed at the origin.
  const QSize size = calendar_->minimumSizeHint().expandedTo(calendar_->sizeHint());
  *rect = RECT{0, 0, size.width(), size.height()};
  return TRUE;
}

BOOL CMonthCalCtrl::SizeMinReq() {
  RECT r;
  if (!GetMinReqRect(&r)) return FALSE;
  const QWidget* w = widget();
  // Keeps the widget's current position and changes only the size, taken from the rect's right and
  // bottom.
  MoveWindow(w->x(), w->y(), r.right, r.bottom, TRUE);
  return TRUE;
}

LRESULT CMonthCalCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Font messages are answered first, even when there is no widget.
  if (LRESULT font = 0; host_.FontMessage(message, wParam, lParam, &font)) return font;
  if (!calendar_) return CWnd::DefWindowProc(message, wParam, lParam);
  switch (message) {
    case MCM_GETCURSEL:
      return GetCurSel(reinterpret_cast<SYSTEMTIME*>(lParam));
    case MCM_SETCURSEL: {
      const auto* date = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A null or invalid date, such as February 30, is refused with FALSE and nothing changes.
      if (!date || !ToQDate(*date).isValid()) return FALSE;
      const HWND self = m_hWnd;
      // quiet_ stops the selection handler from sending MCN_SELCHANGE, so a selection set this way
      // is not reported. A page change still asks for day states.
      quiet_ = true;
      calendar_->setSelectedDate(ToQDate(*date));
      // A new month asks the parent for its day states, and the parent may
      // free this object meanwhile.
      if (IsWindow(self)) quiet_ = false;
      return TRUE;
    }
    case MCM_SETRANGE: {
      const auto* limits = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A limit counts only when its GDTR bit is set and the array is non-null; limits[0] is the
      // minimum and limits[1] the maximum.
      hasMin_ = limits && (wParam & GDTR_MIN);
      hasMax_ = limits && (wParam & GDTR_MAX);
      if (hasMin_) min_ = limits[0];
      if (hasMax_) max_ = limits[1];
      // A cleared limit widens that end back to the widest dates used here.
      calendar_->setMinimumDate(hasMin_ ? ToQDate(min_) : QDate(100, 1, 1));
      calendar_->setMaximumDate(hasMax_ ? ToQDate(max_) : QDate(9999, 12, 31));
      return TRUE;
    }
    case MCM_GETRANGE: {
      auto* limits = reinterpret_cast<SYSTEMTIME*>(lParam);
      // A null lParam still gets the flags.
      return GetRange(limits, limits ? limits + 1 : nullptr);
    }
    case MCM_SETCOLOR: {
      const int index = static_cast<int>(wParam);
      // Answers the previous resolved colour, and the palettes are updated at once.
      if (index < 0 || index > 5) return static_cast<LRESULT>(kCalendarDefaultColor);
      const COLORREF previous = GetColor(index);
      colors_[index] = static_cast<COLORREF>(lParam);
      ApplyColors();
      return previous;
    }
    case MCM_GETCOLOR:
      return GetColor(static_cast<int>(wParam));
    case MCM_GETMONTHRANGE:
      return GetMonthRange(static_cast<DWORD>(wParam), reinterpret_cast<SYSTEMTIME*>(lParam));
    case MCM_SETDAYSTATE: {
      SYSTEMTIME first;
      // The words apply from the month before the shown page, as MCN_GETDAYSTATE reports it. A
      // null array changes nothing but still answers TRUE.
      ShownMonths(&first);
      if (lParam) ApplyDayStates(first, static_cast<int>(wParam), reinterpret_cast<const MONTHDAYSTATE*>(lParam));
      return TRUE;
    }
    case MCM_GETMINREQRECT:
      return GetMinReqRect(reinterpret_cast<RECT*>(lParam));
    default: {
      LRESULT result = 0;
      // Anything else goes to host_ first and then to the base window.
      if (host_.DefaultMessage(message, wParam, lParam, &result)) return result;
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
  }
}
