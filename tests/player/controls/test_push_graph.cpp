/*
 * Drives the graph control through the same set-up the playback page uses, then checks what
 * reaches the parent and what gets painted. Make replaces a placeholder static with the graph and
 * sizes its bars from the mode: a day graph gets 24 bars 15 pixels wide, and an hour graph gets
 * 360 bars one pixel wide. Mouse input arrives in one of two ways: as Qt events sent straight to
 * the widget, or as window messages sent to the control. Timeline keeps only the four timeline
 * messages the parent received, and Plain turns them into tuples so whole sequences compare in one
 * check.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/controls/static_control.h"
#include "player/controls/push_graph.h"
#include "tests/support/controls_fixture.h"

namespace orvo::test {
namespace {

constexpr COLORREF kBar = RGB(83, 160, 226);
constexpr COLORREF kFullBar = RGB(17, 78, 171);
constexpr COLORREF kCursor = RGB(239, 0, 85);

class PushGraphTest : public ControlTest {
 protected:
  // The playback page's set-up of one graph, 360 x 10 at (10, 10).
  void Make(bool day) {
    // The graph takes its place and ID from this control, so the placeholder must exist before
    // CreateGraph runs.
    ASSERT_TRUE(placeholder.Create(L"", WS_VISIBLE, RECT{10, 10, 370, 20}, &parent, 1018));
    graph.SetDayGraph(day);
    graph.LoadBackgroundBitmap(kGraphBackground);
    graph.SetBarColors(kBar, kFullBar);
    graph.SetCursorColor(kCursor);
    ASSERT_TRUE(graph.CreateGraph(&parent, 1018));
    graph.SetGridColor(RGB(60, 60, 60));
    // A day graph gets 360 / 24 = 15, and an hour graph gets 360 / 360 = 1; max keeps the width at
    // least 1. The bar count then comes to 24 or 360, filling the 360-pixel client exactly.
    const unsigned short width = static_cast<unsigned short>(std::max(360 / (day ? 24 : 360), 1));
    graph.SetInterval(width);
    graph.SetGridSize(width);
    graph.SetBarCount(360 / width);
    graph.AddGraphLine();
    graph.SetBarMode();
    graph.SetParentWindow(parent.GetSafeHwnd());
  }
  void Fill(const std::vector<int>& values) {
    graph.ClearLine();
    for (int v : values) graph.PushValue(v);
  }
  void Qt(QEvent::Type type, QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
    // The event is delivered synchronously; the button that changes is always the left one, while
    // buttons gives the state held after the event, so releases pass NoButton.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }
  // Press, release, press again quickly, release, as the window system
  // delivers them.
  void DoubleClick(int x) {
    QWidget* w = graph.widget();
    Qt(QEvent::MouseButtonPress, w, {x, 5}, Qt::LeftButton);
    Qt(QEvent::MouseButtonRelease, w, {x, 5}, Qt::NoButton);
    Qt(QEvent::MouseButtonDblClick, w, {x, 5}, Qt::LeftButton);
    Qt(QEvent::MouseButtonRelease, w, {x, 5}, Qt::NoButton);
  }
  std::vector<ReceivedMessage> Timeline() {
    return Received({WM_PLAYBACK_STOP_REQUEST, WM_TIMELINE_SELECT, WM_TIMELINE_RELEASE, WM_TIMELINE_DBLCLK});
  }
  static std::vector<std::tuple<UINT, WPARAM, LPARAM>> Plain(const std::vector<ReceivedMessage>& in) {
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> out;
    for (const auto& m : in) out.emplace_back(m.message, m.wParam, m.lParam);
    return out;
  }
  CString Tip() {
    CString text;
    graph.ToolTip().GetText(text, &graph);
    return text;
  }

  CStatic placeholder;
  C2DPushGraph graph;
};

using Sequence = std::vector<std::tuple<UINT, WPARAM, LPARAM>>;

TEST_F(PushGraphTest, TakesThePlaceholdersPlaceAndId) {
  Make(true);
  EXPECT_EQ(placeholder.GetSafeHwnd(), nullptr);
  EXPECT_EQ(parent.GetDlgItem(1018), &graph);
  CRect client;
  graph.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 360);
  EXPECT_EQ(client.Height(), 10);
  // With no control of that ID under the parent there is nothing to replace, so creation fails.
  C2DPushGraph missing;
  EXPECT_FALSE(missing.CreateGraph(&parent, 4711));
}

TEST_F(PushGraphTest, ClickAndDoubleClickSendTheirMessagesInOrder) {
  Make(false);
  // An hour graph reports the pixel itself, 200, with wParam 0; the double click adds its own
  // message and then a second selection.
  DoubleClick(200);
  EXPECT_EQ(Plain(Timeline()), (Sequence{{WM_PLAYBACK_STOP_REQUEST, 0, 0},
                                         {WM_TIMELINE_SELECT, 0, 200},
                                         {WM_TIMELINE_RELEASE, 0, 0},
                                         {WM_TIMELINE_DBLCLK, 0, 0},
                                         {WM_TIMELINE_SELECT, 0, 200}}));
}

TEST_F(PushGraphTest, DayGraphDoubleClickSendsNoPlayRequest) {
  Make(true);
  // A day graph reports the bar, 200 / 15 = 13, with wParam 1, and a double click brings no
  // double-click message.
  DoubleClick(200);
  EXPECT_EQ(Plain(Timeline()), (Sequence{{WM_PLAYBACK_STOP_REQUEST, 0, 0},
                                         {WM_TIMELINE_SELECT, 1, 13},
                                         {WM_TIMELINE_RELEASE, 0, 0},
                                         {WM_TIMELINE_SELECT, 1, 13}}));
}

TEST_F(PushGraphTest, CapturedReleaseOutsideClampsToTheEnds) {
  Make(true);
  Qt(QEvent::MouseButtonPress, graph.widget(), {100, 5}, Qt::LeftButton);
  // The release is delivered to the parent in the parent's coordinates; the graph starts at parent
  // x 10, so x 2 is graph x -8.
  Qt(QEvent::MouseButtonRelease, parent.widget(), {2, 15}, Qt::NoButton);  // left of the graph
  Qt(QEvent::MouseButtonPress, graph.widget(), {100, 5}, Qt::LeftButton);
  Qt(QEvent::MouseButtonRelease, parent.widget(), {395, 15}, Qt::NoButton);  // right of it
  const auto seen = Timeline();
  // Each press-release pair gives three messages, so indexes 1 and 4 are the two selections: -8
  // clamps to bar 0, and parent x 395, graph x 385, clamps to the last day bar, 23.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[1].lParam, 0);
  EXPECT_EQ(seen[4].lParam, 23);
}

TEST_F(PushGraphTest, CursorSnapsToBarsAndStaysInside) {
  Make(true);
  const struct {
    int x;
    int cursor;
  } cases[] = {{78, 75}, {195, 195}, {209, 195}, {359, 345}, {500, 345}, {-20, 0}};
  for (const auto& c : cases) {
    graph.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 5));
    EXPECT_EQ(graph.GetCursorX(), c.cursor) << c.x;
    graph.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, 5));
  }
  // A plain left-button drag to x 100 moves the cursor to bar 6, which starts at 90.
  graph.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 5));
  EXPECT_EQ(graph.GetCursorX(), 90);
  graph.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(200, 5));
  EXPECT_EQ(graph.GetCursorX(), 90);  // only an exact left-button drag moves it
  EXPECT_EQ(Tip(), CString(L"13"));   // but the tip follows
  graph.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(30, 5));
  EXPECT_EQ(graph.GetCursorX(), 90);
  // The day tip is the bar's hour in two digits: x 30 is bar 2, shown as 02, just as x 200 was bar
  // 13.
  EXPECT_EQ(Tip(), CString(L"02"));
}

TEST_F(PushGraphTest, HourGraphTipIsMinutesAndSeconds) {
  Make(false);
  graph.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 5));
  // Each hour-graph pixel is 10 seconds: 200 pixels is 2000 seconds, shown as 33:20, and the last
  // pixel, 359, is 59:50.
  EXPECT_EQ(Tip(), CString(L"33:20"));
  graph.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(359, 5));
  EXPECT_EQ(Tip(), CString(L"59:50"));
}

TEST_F(PushGraphTest, HourBarsFillSingleGapsAndShowKindsByColour) {
  Make(false);
  std::vector<int> values(360, 0);
  values[0] = 0;  // empty first slot next to a recorded one: stays empty
  values[1] = 50;
  values[10] = 50;
  values[12] = 100;  // slot 11 between them: filled
  values[20] = 50;
  values[23] = 50;  // slots 21, 22: two in a row stay empty
  values[358] = 50;  // last slot empty: stays empty
  Fill(values);
  // On an hour graph the cursor is a one-pixel line over all 10 rows, checked at x 300 against its
  // neighbour 301.
  graph.SetCursorX(300);
  const QImage shot = Paint(&graph);
  SaveScreenshot(shot, "push_graph_hour");
  // Value 50 paints kBar and value 100 paints kFullBar; rows 0 and 9 stay background, so only the
  // cursor reaches the top and bottom edges.
  EXPECT_EQ(PixelAt(shot, 0, 5), kGraphBackgroundColour);
  EXPECT_EQ(PixelAt(shot, 1, 5), kBar);
  EXPECT_EQ(PixelAt(shot, 10, 5), kBar);
  EXPECT_EQ(PixelAt(shot, 11, 5), kBar);  // takes the previous slot's kind
  EXPECT_EQ(PixelAt(shot, 12, 5), kFullBar);
  EXPECT_EQ(PixelAt(shot, 21, 5), kGraphBackgroundColour);
  EXPECT_EQ(PixelAt(shot, 22, 5), kGraphBackgroundColour);
  EXPECT_EQ(PixelAt(shot, 359, 5), kGraphBackgroundColour);
  EXPECT_EQ(PixelAt(shot, 10, 0), kGraphBackgroundColour);  // bars span rows 1..8
  EXPECT_EQ(PixelAt(shot, 10, 9), kGraphBackgroundColour);
  EXPECT_EQ(PixelAt(shot, 300, 0), kCursor);
  EXPECT_EQ(PixelAt(shot, 300, 9), kCursor);
  EXPECT_EQ(PixelAt(shot, 301, 5), kGraphBackgroundColour);
}

TEST_F(PushGraphTest, DayBarsNeverFillGapsAndTheCursorOutlinesItsBar) {
  Make(true);
  std::vector<int> values(24, 0);
  // Bars 3 and 5 leave a single empty bar between them, which an hour graph would fill; here bar 4
  // stays empty.
  values[3] = 100;
  values[5] = 100;
  values[13] = 50;
  Fill(values);
  graph.SetCursorX(13 * 15);
  const QImage shot = Paint(&graph);
  SaveScreenshot(shot, "push_graph_day");
  // Bar n spans x 15n to 15n + 14: pixel 52 lies in bar 3, 89 is the last pixel of bar 5, and 90
  // starts bar 6.
  EXPECT_EQ(PixelAt(shot, 3 * 15 + 7, 5), kFullBar);
  EXPECT_EQ(PixelAt(shot, 4 * 15 + 7, 5), kGraphBackgroundColour);
  EXPECT_EQ(PixelAt(shot, 5 * 15 + 14, 5), kFullBar);
  EXPECT_EQ(PixelAt(shot, 6 * 15, 5), kGraphBackgroundColour);
  // Bar 13 covers x 195..209; the cursor outlines it.
  EXPECT_EQ(PixelAt(shot, 200, 5), kBar);
  EXPECT_EQ(PixelAt(shot, 195, 5), kCursor);
  EXPECT_EQ(PixelAt(shot, 209, 5), kCursor);
  EXPECT_EQ(PixelAt(shot, 200, 0), kCursor);
  EXPECT_EQ(PixelAt(shot, 200, 9), kCursor);
  EXPECT_EQ(PixelAt(shot, 210, 5), kGraphBackgroundColour);
}

}  // namespace
}  // namespace orvo::test
