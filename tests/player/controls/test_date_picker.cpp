/*
 * Tests the date picker, which is built from a line edit and a drop-down month calendar: first the
 * field-stepping function on its own, then the whole control through a fixture, driven by Qt key
 * and mouse events and by Win32-style messages. The fixture fixes the locale pattern to yyyy-MM-dd
 * with "-" and today's date to 2024-05-17. It records every WM_NOTIFY the parent receives as a
 * Notice, so each test can compare the exact sequence of change, drop-down and close-up reports.
 * Calendar tests open the calendar by sending the button's BN_CLICKED and close it by keys,
 * clicks, deactivation or a second click.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/locale_dates.h"
#include "platform/ui/window/input.h"
#include "player/controls/date_field_step.h"
#include "player/controls/date_time_edit_ctrl.h"
#include "tests/support/controls_fixture.h"
#include "tests/support/test_dates.h"

namespace orvo::test {
namespace {

// Shorthand so the cases below read as plain year, month and day.
SYSTEMTIME Date(int y, int m, int d) { return orvo::test::MakeDate(y, m, d); }

TEST(DateFieldStep, StepsTheFieldAtTheCaretInItsPatternsWidth) {
  const struct {
    const wchar_t* pattern;
    wchar_t separator;
    const wchar_t* text;
    int caret;
    bool up;
    const wchar_t* result;
  } cases[] = {
      {L"yyyy-MM-dd", L'-', L"2014-12-31", 6, true, L"2014-01-31"},   // month wraps, day kept
      {L"yyyy-MM-dd", L'-', L"2014-12-31", 10, true, L"2014-12-01"},  // day wraps
      {L"yyyy-MM-dd", L'-', L"0000-12-31", 2, false, L"9999-12-31"},  // year wraps down
      {L"yyyy-MM-dd", L'-', L"2014-12-31", 7, false, L"2014-11-31"},  // caret before "-": the field before it
      {L"d/M/yyyy", L'/', L"9/3/2014", 1, true, L"10/3/2014"},
      {L"d/M/yyyy", L'/', L"10/12/2014", 4, true, L"10/1/2014"},  // no leading zero
      {L"d/M/yyyy", L'/', L"10/09/2014", 4, false, L"10/8/2014"},
      {L"dd.MM.yy", L'.', L"05.06.99", 8, true, L"05.06.00"},
  };
  // The caret picks the field: in "2014-12-31" caret 6 is inside the month, caret 10 is after the
  // day, and caret 7, just before the second "-", still steps the month. 2014-11-31 shows the day
  // is kept even when the month has no such day, and under pattern M, 12 up becomes 1 with no
  // leading zero.
  for (const auto& c : cases) {
    // The separator is passed twice, once as a string and once as a single character; only
    // step.text is compared.
    const auto step = orvo::controls::StepDateField(c.text, c.caret, c.up, std::wstring(1, c.separator), c.pattern,
                                                    c.separator);
    EXPECT_EQ(step.text, c.result) << c.text << " at " << c.caret;
  }
}

// One notification the parent saw. Flags and date are filled only for DTN_DATETIMECHANGE and stay
// zero for other codes; the defaulted == lets whole sequences be compared with EXPECT_EQ.
struct Notice {
  UINT code;
  DWORD flags;
  int y, m, d;
  bool operator==(const Notice&) const = default;
};

class DatePickerTest : public ControlTest {
 protected:
  // The pattern is set both in the ui layer and in the edit control's static pattern and
  // separator. The handler is installed before Create, so any notice sent during creation would
  // land in notices; the first test's empty list shows there is none.
  void SetUp() override {
    ControlTest::SetUp();
    orvo::ui::SetLocaleForTesting(L"yyyy-MM-dd", L"-");
    // This fixed date is what an empty picker's calendar selects when it opens, as the click test
    // checks.
    orvo::ui::SetTodayForTesting(Date(2024, 5, 17));
    CDateTimeEditCtrlEditCtrl::DateSeparator() = L"-";
    CDateTimeEditCtrlEditCtrl::ShortDatePattern() = L"yyyy-MM-dd";
    parent.onMessage = [this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
      if (message != WM_NOTIFY) return 0;
      // Every WM_NOTIFY must come from the picker itself. The cast to NMDATETIMECHANGE is done
      // only for the change code, whose structure begins with the NMHDR.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      EXPECT_EQ(header->hwndFrom, picker.GetSafeHwnd());
      Notice n{header->code, 0, 0, 0, 0};
      if (header->code == DTN_DATETIMECHANGE) {
        const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(header);
        n = Notice{header->code, change->dwFlags, change->st.wYear, change->st.wMonth, change->st.wDay};
      }
      notices.push_back(n);
      return 0;
    };
    ASSERT_TRUE(picker.Create(WS_VISIBLE, RECT{20, 10, 164, 37}, &parent, 112));
  }
  // Undoes the locale and today overrides from SetUp before the base fixture tears down.
  void TearDown() override {
    orvo::ui::SetTodayForTesting(SYSTEMTIME{});
    orvo::ui::SetLocaleForTesting(L"", L"");
    ControlTest::TearDown();
  }
  // DTM_SETSYSTEMTIME with GDT_VALID must return 1. As an ASSERT inside a void helper, a failure
  // ends only this helper and the test carries on.
  void SetDate(const SYSTEMTIME& date) {
    ASSERT_EQ(picker.SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date)), 1);
  }
  // A key typed into the edit as the operator types it.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    // Keys go to the Qt line edit inside the edit control, the widget the operator types into, not
    // to the picker window.
    QWidget* line = picker.GetEditCtrl()->lineEdit();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(line, &press);
  }
  void Type(const QString& text) {
    QWidget* line = picker.GetEditCtrl()->lineEdit();
    // Key code 0 with only text, so the edit sees a typed character rather than a navigation key.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(line, &press);
  }
  CString Text() { return picker.EditText(); }
  // Reads the month calendar's current selection; the tests call it only while the calendar is
  // open.
  SYSTEMTIME CalendarSelection() {
    SYSTEMTIME selected{};
    picker.CalendarWnd()->GetMonthCalCtrl()->GetCurSel(&selected);
    return selected;
  }

  CDateTimeEditCtrl picker;
  std::vector<Notice> notices;
};

TEST_F(DatePickerTest, ArrowKeysStepTheFieldAndReportTheNewDate) {
  SetDate(Date(2014, 12, 31));
  EXPECT_EQ(Text(), CString(L"2014-12-31"));
  EXPECT_TRUE(notices.empty());  // setting the date reports nothing
  // Caret 6 sits inside the month digits at positions 5 and 6.
  picker.GetEditCtrl()->SetSel(6, 6);
  Key(Qt::Key_Up);
  EXPECT_EQ(Text(), CString(L"2014-01-31"));
  int start = 0;
  int end = 0;
  picker.GetEditCtrl()->GetSel(start, end);
  // After the step the whole month field, 5 to 7, is selected, and exactly one notice carries the
  // new date.
  EXPECT_EQ(start, 5);  // the stepped field is selected
  EXPECT_EQ(end, 7);
  EXPECT_EQ(notices, (std::vector<Notice>{{DTN_DATETIMECHANGE, GDT_VALID, 2014, 1, 31}}));
}

TEST_F(DatePickerTest, SteppingOutOfTheRangePutsTheLimitAndKeepsTheSelection) {
  SYSTEMTIME limits[2] = {Date(2014, 1, 10), Date(2014, 12, 20)};
  // The limits are 2014-01-10 and 2014-12-20, so the day of 2014-12-20 has no room to go up.
  picker.SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits));
  SetDate(Date(2014, 12, 20));
  // Only the last day digit, 9 to 10, is selected. Stepping to 21 would pass the maximum, so the
  // text stays at the limit and the selection is not widened to the whole field.
  picker.GetEditCtrl()->SetSel(9, 10);
  Key(Qt::Key_Up);
  EXPECT_EQ(Text(), CString(L"2014-12-20"));
  int start = 0;
  int end = 0;
  picker.GetEditCtrl()->GetSel(start, end);
  EXPECT_EQ(start, 9);
  EXPECT_EQ(end, 10);
  SetDate(Date(2014, 1, 10));
  // Caret 2 is in the year.
  picker.GetEditCtrl()->SetSel(2, 2);
  Key(Qt::Key_Down);  // 2013 is before the minimum
  EXPECT_EQ(Text(), CString(L"2014-01-10"));
}

TEST_F(DatePickerTest, TypedCharactersAreFilteredAndReported) {
  // GDT_NONE empties the picker before filtering starts.
  picker.SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0);
  picker.SetCharFilter(true);
  Type("2");
  // With the filter on, the letter is dropped and the digit kept. The single notice for "2" has
  // GDT_NONE and a zero date because the text is not a date.
  Type("x");  // refused
  EXPECT_EQ(Text(), CString(L"2"));
  EXPECT_EQ(notices, (std::vector<Notice>{{DTN_DATETIMECHANGE, static_cast<DWORD>(GDT_NONE), 0, 0, 0}}));
  SYSTEMTIME got{};
  // Partial text reads back as GDT_ERROR, while a picker cleared by GDT_NONE reads back as
  // GDT_NONE.
  EXPECT_EQ(picker.SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_ERROR);
  picker.SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0);
  EXPECT_EQ(picker.SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_NONE);
  // 2020 is a leap year, so 29 February is valid. Setting dates added no notice, which leaves the
  // count at 1.
  SetDate(Date(2020, 2, 29));
  EXPECT_EQ(picker.SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_VALID);
  EXPECT_EQ(got.wDay, 29);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(DatePickerTest, TabStaysOutOfTheTextAndBackspaceAndCutAreReported) {
  SetDate(Date(2014, 12, 31));
  picker.GetEditCtrl()->SetSel(4, 4);
  // Tab inserts nothing, even though the key carries "\t" as its text.
  Key(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(Text(), CString(L"2014-12-31"));
  EXPECT_TRUE(picker.IsValidDate(CString()));
  notices.clear();
  picker.GetEditCtrl()->SetSel(10, 10);
  // Backspace at the end drops the last day digit. "2014-12-3" still parses as 3 December, so this
  // notice is valid.
  Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(Text(), CString(L"2014-12-3"));
  picker.GetEditCtrl()->SetSel(5, 8);
  // Ctrl+X, with control character 0x18 as its text, cuts positions 5 to 8 ("12-"). That leaves
  // "2014-3", which is no date and is reported as GDT_NONE.
  Key(Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18)));
  EXPECT_EQ(Text(), CString(L"2014-3"));
  // Each notice carries the text as the key left it.
  EXPECT_EQ(notices, (std::vector<Notice>{{DTN_DATETIMECHANGE, GDT_VALID, 2014, 12, 3},
                                          {DTN_DATETIMECHANGE, static_cast<DWORD>(GDT_NONE), 0, 0, 0}}));
}

TEST_F(DatePickerTest, EscapeRestoresTheTextAndReturnKeepsTheSelection) {
  SetDate(Date(2014, 3, 5));
  // A BN_CLICKED from the button id opens the calendar, and DTN_DROPDOWN is the first notice.
  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  ASSERT_TRUE(picker.IsCalendarOpen());
  EXPECT_EQ(CalendarSelection().wDay, 5);
  EXPECT_NE(picker.SendMessage(DTM_GETMONTHCAL), 0);
  // Scrolling the calendar changes the text at once and sends a change notice while the calendar
  // is still open.
  picker.CalendarWnd()->GetMonthCalCtrl()->ScrollMonths(1);  // the same day of April
  EXPECT_EQ(Text(), CString(L"2014-04-05"));
  // Escape closes the calendar and restores the text from before opening. The restore is reported
  // as a change back to 3/5 before DTN_CLOSEUP.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(picker.IsCalendarOpen());
  EXPECT_EQ(Text(), CString(L"2014-03-05"));
  EXPECT_EQ(notices, (std::vector<Notice>{{DTN_DROPDOWN, 0, 0, 0, 0},
                                          {DTN_DATETIMECHANGE, GDT_VALID, 2014, 4, 5},
                                          {DTN_DATETIMECHANGE, GDT_VALID, 2014, 3, 5},
                                          {DTN_CLOSEUP, 0, 0, 0, 0}}));
  notices.clear();
  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  picker.CalendarWnd()->GetMonthCalCtrl()->ScrollMonths(-1);
  // Return closes the calendar and keeps the month scrolled to, 2014-02-05.
  Key(Qt::Key_Return);
  EXPECT_FALSE(picker.IsCalendarOpen());
  EXPECT_EQ(Text(), CString(L"2014-02-05"));
  EXPECT_EQ(notices.back(), (Notice{DTN_CLOSEUP, 0, 0, 0, 0}));
  // With the calendar closed, Escape is not the picker's: it goes on.
  MSG escape{picker.GetEditCtrl()->GetSafeHwnd(), WM_KEYDOWN, 0x1B, 0};
  EXPECT_FALSE(picker.GetEditCtrl()->PreTranslateMessage(&escape));
}

TEST_F(DatePickerTest, AClickedDayClosesTheCalendarAfterItsNotification) {
  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  ASSERT_TRUE(picker.IsCalendarOpen());
  EXPECT_EQ(CalendarSelection().wDay, 17);  // empty text: today
  notices.clear();
  picker.CalendarWnd()->GetMonthCalCtrl()->ClickDay(Date(2024, 5, 3));
  EXPECT_TRUE(picker.IsCalendarOpen());  // not inside the calendar's own notification
  // The close happens only once queued events run, so the test pumps until the calendar is gone.
  // The chosen date is reported twice, then the close-up.
  ASSERT_TRUE(PumpUntil([&] { return !picker.IsCalendarOpen(); }));
  EXPECT_EQ(Text(), CString(L"2024-05-03"));
  EXPECT_EQ(notices, (std::vector<Notice>{{DTN_DATETIMECHANGE, GDT_VALID, 2024, 5, 3},
                                          {DTN_DATETIMECHANGE, GDT_VALID, 2024, 5, 3},
                                          {DTN_CLOSEUP, 0, 0, 0, 0}}));
}

TEST_F(DatePickerTest, AClickOutsideKeepsTheSelectionAndLeavingTheProgramCancels) {
  // January 31 scrolled one month becomes 2024-02-29: the day is held to the last day of February
  // in a leap year.
  SetDate(Date(2024, 1, 31));
  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  picker.CalendarWnd()->GetMonthCalCtrl()->ScrollMonths(1);
  EXPECT_EQ(Text(), CString(L"2024-02-29"));
  // The calendar holds the capture: a press on the page reaches it.
  QWidget* page = parent.widget();
  // Point 390,90 on the page lies outside the picker's rectangle of 20,10 to 164,37.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(390, 90), QPointF(page->mapToGlobal(QPoint(390, 90))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(page, &press);
  // The outside press closes the calendar and keeps the scrolled date.
  ASSERT_TRUE(PumpUntil([&] { return !picker.IsCalendarOpen(); }));
  EXPECT_EQ(Text(), CString(L"2024-02-29"));

  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  picker.CalendarWnd()->GetMonthCalCtrl()->ScrollMonths(1);
  // Deactivating the application after scrolling on again cancels, returning the text to
  // 2024-02-29, the value from before this opening.
  picker.CalendarWnd()->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
  ASSERT_TRUE(PumpUntil([&] { return !picker.IsCalendarOpen(); }));
  EXPECT_EQ(Text(), CString(L"2024-02-29"));
}

TEST_F(DatePickerTest, OpeningSelectsTheNearestLimitAndPassesRangeAndColours) {
  SYSTEMTIME limits[2] = {Date(2024, 1, 10), Date(2024, 3, 20)};
  picker.SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits));
  picker.SendMessage(DTM_SETMCCOLOR, MCSC_TITLEBK, RGB(10, 20, 30));
  // 2024-04-02 is after the 2024-03-20 maximum, yet setting it succeeds; the calendar opens on the
  // nearest limit, 20 March.
  SetDate(Date(2024, 4, 2));
  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  const SYSTEMTIME selected = CalendarSelection();
  EXPECT_EQ(selected.wMonth, 3);
  EXPECT_EQ(selected.wDay, 20);
  // The title background colour set on the picker reads back unchanged, while colour index 7 is
  // refused with -1.
  EXPECT_EQ(picker.SendMessage(DTM_GETMCCOLOR, MCSC_TITLEBK), RGB(10, 20, 30));
  EXPECT_EQ(picker.SendMessage(DTM_SETMCCOLOR, 7, 0), -1);
  SaveScreenshot(picker.CalendarWnd()->widget()->grab().toImage(), "date_picker_calendar");
  SaveScreenshot(parent.widget()->grab(QRect(0, 0, 200, 50)).toImage(), "date_picker_field");
  // A second button click closes the calendar, after which DTM_GETMONTHCAL returns 0.
  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  EXPECT_FALSE(picker.IsCalendarOpen());
  EXPECT_EQ(picker.SendMessage(DTM_GETMONTHCAL), 0);
}

TEST_F(DatePickerTest, ACalendarThatWouldPassTheWorkAreaOpensAboveTheControl) {
  const CRect work = orvo::ui::WorkArea();
  // The parent sits in the last 60 pixels of the work area, so a calendar opened downward would
  // pass its bottom. It opens above instead, with its bottom on the control's top.
  parent.MoveWindow(0, work.bottom - 60, 400, 60, FALSE);
  picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
  CRect control;
  picker.GetWindowRect(&control);
  CRect popup;
  picker.CalendarWnd()->GetWindowRect(&popup);
  EXPECT_EQ(popup.bottom, control.top);
}

TEST_F(DatePickerTest, TakingOverATemplatesPickerKeepsItsPlaceIdAndFocus) {
  CFont font;
  font.CreateFont(-15, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, L"Arial");
  // The fixture's picker is destroyed first. A window of the native date-picker class with id 113
  // is then created at 30,40 and given the focus.
  picker.DestroyWindow();
  CWnd placeholder;
  ASSERT_TRUE(placeholder.Create(L"SysDateTimePick32", nullptr, WS_CHILD | WS_VISIBLE, RECT{30, 40, 174, 67}, &parent,
                                 113));
  placeholder.SetFocus();
  CDateTimeEditCtrl attached;
  // Subclassing by id replaces that window: the placeholder's handle becomes null, and id 113 now
  // finds the new picker in the same rectangle.
  ASSERT_TRUE(attached.SubclassDlgItem(113, &parent));
  EXPECT_EQ(placeholder.GetSafeHwnd(), nullptr);
  EXPECT_EQ(parent.GetDlgItem(113), &attached);
  const CRect place = orvo::ui::RectInParent(&attached);
  EXPECT_EQ(std::make_tuple(place.left, place.top, place.right, place.bottom), std::make_tuple(30, 40, 174, 67));
  ASSERT_NE(attached.GetEditCtrl(), nullptr);
  EXPECT_EQ(GetFocus(), attached.GetEditCtrl()->GetSafeHwnd());  // the focus came back, into the edit
  CRect edit;
  attached.GetEditCtrl()->GetClientRect(&edit);
  // The control is 144 wide and 27 high, and the edit is 144 - 27 = 117 wide.
  EXPECT_EQ(edit.Width(), 144 - 27);

  // Made again from itself, by a posted request: same place, id and font.
  attached.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
  const HWND before = attached.GetSafeHwnd();
  // The rebuild is posted, so the handle changes only when the queue is pumped; comparing with the
  // old handle detects it.
  attached.PostMessage(WM_DATEPICKER_RECREATE);
  ASSERT_TRUE(PumpUntil([&] { return attached.GetSafeHwnd() != before; }));
  EXPECT_EQ(parent.GetDlgItem(113), &attached);
  const CRect again = orvo::ui::RectInParent(&attached);
  EXPECT_EQ(std::make_tuple(again.left, again.top, again.right, again.bottom), std::make_tuple(30, 40, 174, 67));
  ASSERT_NE(attached.GetEditCtrl(), nullptr);
  const auto shown = reinterpret_cast<HFONT>(attached.GetEditCtrl()->SendMessage(WM_GETFONT));
  ASSERT_NE(shown, nullptr);
  // The font set by WM_SETFONT before the rebuild, created with height -15, shows up on the new
  // edit as a 15-pixel font.
  EXPECT_EQ(shown->font.pixelSize(), 15);
}

}  // namespace
}  // namespace orvo::test
