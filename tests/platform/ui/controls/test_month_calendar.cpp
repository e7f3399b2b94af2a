/*
 * Checks the month calendar control through a TestWindow parent. The parent's handler fills in
 * MCN_GETDAYSTATE requests and records every other notify as a Seen entry holding the code and the
 * selection start. SetUp fixes today at 31 January 2024 before creating the calendar, so the first
 * selection and the months shown are known; TearDown clears it again. The tests scroll, click and
 * set the selection and compare the recorded notifies, ask which days are bold, and check range
 * clamping and colours. One test reads the drawn Qt calendar's pixels, and a last one uses
 * ClosingPage pages that close inside a notify.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <functional>

#include "platform/ui/controls/month_calendar.h"
#include "platform/ui/locale_dates.h"
#include "rigs/test_window.h"
#include "tests/platform/ui/controls/closing_page.h"
#include "tests/support/test_dates.h"

namespace {

using orvo::test::TestWindow;

// Short form of the test-support date builder.
SYSTEMTIME Date(int y, int m, int d) { return orvo::test::MakeDate(y, m, d); }

// One notify the parent heard, with its code and the year, month and day of stSelStart, so that
// whole lists of them compare with operator==.
struct Seen {
  UINT code;
  int y, m, d;
};

class MonthCalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Create, so the calendar's first selection and its shown months follow from this
    // date.
    orvo::ui::SetTodayForTesting(Date(2024, 1, 31));
    parent.onMessage = [this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
      if (message != WM_NOTIFY) return 0;
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == MCN_GETDAYSTATE) {
        auto* ask = reinterpret_cast<NMDAYSTATE*>(header);
        // Records the first month of each request, the earliest month the calendar is asking
        // about.
        asked.push_back(ask->stStart);
        // The 2nd and 20th of every month asked about are bold.
        for (int i = 0; i < ask->cDayState; ++i) ask->prgDayState[i] = (1u << 1) | (1u << 19);
        return 0;
      }
      // Any notify that is not a day-state request is read as an NMSELCHANGE.
      const auto* change = reinterpret_cast<NMSELCHANGE*>(header);
      seen.push_back({header->code, change->stSelStart.wYear, change->stSelStart.wMonth, change->stSelStart.wDay});
      return 0;
    };
    // MCS_DAYSTATE makes the calendar ask the parent for its bold days.
    ASSERT_TRUE(calendar.Create(WS_VISIBLE | MCS_DAYSTATE, RECT{0, 0, 250, 200}, &parent, 3));
  }
  // An empty SYSTEMTIME clears the fixed today for later tests.
  void TearDown() override { orvo::ui::SetTodayForTesting(SYSTEMTIME{}); }

  TestWindow parent;
  CMonthCalCtrl calendar;
  std::vector<Seen> seen;
  std::vector<SYSTEMTIME> asked;
};

// Member-wise equality, so that EXPECT_EQ can compare whole vectors of Seen.
bool operator==(const Seen& a, const Seen& b) {
  return a.code == b.code && a.y == b.y && a.m == b.m && a.d == b.d;
}

TEST_F(MonthCalendarTest, ScrollingMovesTheSelectionToTheSameDayAndReportsIt) {
  SYSTEMTIME selected;
  ASSERT_TRUE(calendar.GetCurSel(&selected));
  EXPECT_EQ(selected.wDay, 31);  // starts on today
  // Day 31 does not fit February and is clamped to 29; the next scroll keeps 29 in March, so the
  // clamped day carries on.
  calendar.ScrollMonths(1);      // February 2024 has 29 days
  calendar.ScrollMonths(1);
  EXPECT_EQ(seen, (std::vector<Seen>{{MCN_SELCHANGE, 2024, 2, 29}, {MCN_SELCHANGE, 2024, 3, 29}}));
  seen.clear();
  // A click reports MCN_SELCHANGE and then MCN_SELECT, both carrying the clicked date.
  calendar.ClickDay(Date(2024, 3, 5));
  EXPECT_EQ(seen, (std::vector<Seen>{{MCN_SELCHANGE, 2024, 3, 5}, {MCN_SELECT, 2024, 3, 5}}));
  seen.clear();
  EXPECT_TRUE(calendar.SetCurSel(Date(2024, 6, 1)));  // by message: not reported
  EXPECT_TRUE(seen.empty());
}

TEST_F(MonthCalendarTest, BoldDaysComeFromTheParentForTheShownMonths) {
  ASSERT_FALSE(asked.empty());
  // With three months shown around 31 January, the last request starts in December 2023.
  EXPECT_EQ(asked.back().wMonth, 12);  // December 2023 to February 2024
  // Bit n of a month's state is day n + 1, so bit 19 marks the 20th.
  EXPECT_TRUE(calendar.IsBold(Date(2024, 1, 20)));
  EXPECT_FALSE(calendar.IsBold(Date(2024, 1, 21)));
  calendar.ScrollMonths(1);
  // After one scroll the request starts in January and covers January to March.
  EXPECT_EQ(asked.back().wMonth, 1);
  EXPECT_TRUE(calendar.IsBold(Date(2024, 2, 2)));
  EXPECT_TRUE(calendar.IsBold(Date(2024, 3, 20)));
}

TEST_F(MonthCalendarTest, RangeAndColoursAreKept) {
  const SYSTEMTIME low = Date(2024, 1, 10);
  const SYSTEMTIME high = Date(2024, 2, 10);
  calendar.SetRange(&low, &high);
  SYSTEMTIME limits[2];
  // GDTR_MIN | GDTR_MAX reports that both limits are set.
  EXPECT_EQ(calendar.SendMessage(MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(limits)), GDTR_MIN | GDTR_MAX);
  EXPECT_EQ(limits[1].wMonth, 2);
  // Day 31 is clamped to 29 February, which is past the 10 February maximum, so the selection
  // lands on the maximum itself.
  calendar.ScrollMonths(1);  // the 31st of February is past the maximum
  SYSTEMTIME selected;
  calendar.GetCurSel(&selected);
  EXPECT_EQ(selected.wMonth, 2);
  EXPECT_EQ(selected.wDay, 10);
  const COLORREF before = calendar.SetColor(MCSC_TITLEBK, RGB(1, 2, 3));
  EXPECT_EQ(calendar.GetColor(MCSC_TITLEBK), RGB(1, 2, 3));
  // Setting the old colour back returns the colour it replaces.
  EXPECT_EQ(calendar.SetColor(MCSC_TITLEBK, before), RGB(1, 2, 3));
  // Index 9 lies outside the MCSC_ indices, and the call answers with kCalendarDefaultColor.
  EXPECT_EQ(calendar.SetColor(9, 0), kCalendarDefaultColor);
}

// The days of the neighbouring months in the first and last week rows are
// drawn in the trailing-day colour, the month's own days in the text colour.
TEST_F(MonthCalendarTest, NeighbouringMonthsDaysAreDrawnInTheTrailingColour) {
  constexpr COLORREF kTrailing = RGB(0, 170, 0);
  calendar.SetColor(MCSC_TRAILINGTEXT, kTrailing);
  QWidget* frame = calendar.widget();
  const QImage picture = frame->grab().toImage();
  // The Qt calendar's day grid is found inside the frame by its object name.
  auto* view = frame->findChild<QTableView*>("qt_calendar_calendarview");
  ASSERT_TRUE(view);
  // Greenish pixels (the glyphs' cores) in one day cell of January 2024.
  auto trailingPixels = [&](int row, int column) {
    const QRect cell = view->visualRect(view->model()->index(row, column));
    // Maps the cell from viewport coordinates to frame coordinates, so that it indexes the grabbed
    // picture.
    const QRect inFrame(view->viewport()->mapTo(frame, cell.topLeft()), cell.size());
    int n = 0;
    for (int y = inFrame.top(); y <= inFrame.bottom(); ++y) {
      for (int x = inFrame.left(); x <= inFrame.right(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        // Clearly green means green above 100 with red and blue under 90; the cores of green
        // glyphs pass this test.
        n += c.green() > 100 && c.red() < 90 && c.blue() < 90 ? 1 : 0;
      }
    }
    return n;
  };
  // Row 1 and row 6 are the first and last week rows, where neighbouring months' days sit; row 3
  // is mid-January.
  EXPECT_GT(trailingPixels(1, 0), 0);  // a December day
  EXPECT_GT(trailingPixels(6, 6), 0);  // a February day
  EXPECT_EQ(trailingPixels(3, 2), 0);  // a January day
}

// Every way the calendar reports (a click, a scroll that moves the
// selection, the day states it asks for) may end with its page deleted.
TEST(MonthCalendarPage, DeletedInsideTheCalendarsReportEndsTheCallSafely) {
  // Each case pairs an action on the calendar with the notify code at which the page closes
  // itself.
  struct Case {
    const char* name;
    UINT code;
    std::function<void(CMonthCalCtrl&)> act;
  };
  const Case cases[] = {
      {"click", MCN_SELCHANGE, [](CMonthCalCtrl& c) { c.ClickDay(Date(2024, 1, 10)); }},
      {"scroll on", MCN_SELCHANGE, [](CMonthCalCtrl& c) { c.ScrollMonths(1); }},
      {"scroll two back", MCN_SELCHANGE, [](CMonthCalCtrl& c) { c.ScrollMonths(-2); }},
      {"day states on a scroll", MCN_GETDAYSTATE, [](CMonthCalCtrl& c) { c.ScrollMonths(1); }},
      {"day states on a selection", MCN_GETDAYSTATE, [](CMonthCalCtrl& c) { c.SetCurSel(Date(2024, 5, 5)); }},
  };
  // The same fixed today as the fixture, which this test does not use.
  orvo::ui::SetTodayForTesting(Date(2024, 1, 31));
  for (const Case& c : cases) {
    // Its window is expected to be destroyed from inside the notify named by closeOn.
    auto* page = new orvo::test::ClosingPage<CMonthCalCtrl>(0);
    ASSERT_TRUE(page->control.Create(WS_VISIBLE | MCS_DAYSTATE, RECT{0, 0, 250, 200}, page, 3));
    page->closeOn = c.code;
    // The handle is kept so that IsWindow can check the window without touching a page object that
    // may be gone.
    const HWND hwnd = page->GetSafeHwnd();
    c.act(page->control);
    EXPECT_FALSE(IsWindow(hwnd)) << c.name;
    // Tidies up after a failed case, so the next case starts without a leftover page.
    if (IsWindow(hwnd)) page->DestroyWindow();
  }
  orvo::ui::SetTodayForTesting(SYSTEMTIME{});
}

}  // namespace
