/*
 * Tests three controls hosted on Qt widgets. The camera list never shows a horizontal scroll bar
 * where a plain list does. The speed slider's tooltip text follows its position. A plain list with
 * check boxes and single selection reports each state change to its parent as LVN_ITEMCHANGED.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include "player/controls/custom_slider_ctrl.h"
#include "player/controls/my_list_ctrl.h"
#include "tests/support/controls_fixture.h"

namespace orvo::test {
namespace {

// Has no state of its own; the base fixture's parent window hosts every control.
class ListAndSpeedSliderTest : public ControlTest {};

// Two columns of 150, 300 in all, wider than the 200-pixel lists below.
template <class List>
void FillWide(List& list) {
  list.InsertColumn(0, L"Camera", LVCFMT_LEFT, 150);
  list.InsertColumn(1, L"Address", LVCFMT_LEFT, 150);
  list.InsertItem(0, L"Front door");
  list.SetItemText(0, 1, L"10.0.0.2");
}

TEST_F(ListAndSpeedSliderTest, CameraListNeverShowsAHorizontalBarAlsoAfterAResize) {
  CListCtrl plain;
  ASSERT_TRUE(plain.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 200, 80}, &parent, 1000));
  FillWide(plain);
  EXPECT_TRUE(plain.HorizontalBarShown());  // columns of 300 in a list of 200

  CMyListCtrl cameras;
  ASSERT_TRUE(cameras.Create(WS_VISIBLE | LVS_REPORT, RECT{200, 0, 400, 80}, &parent, 1001));
  FillWide(cameras);
  EXPECT_FALSE(cameras.HorizontalBarShown());
  // Narrowing the list to 120 and widening a column to 400 still shows no horizontal bar, and the
  // vertical bar is not switched off.
  cameras.MoveWindow(200, 0, 120, 80, TRUE);
  cameras.SetColumnWidth(1, 400);
  EXPECT_FALSE(cameras.HorizontalBarShown());
  EXPECT_NE(cameras.tree()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  SaveScreenshot(parent.widget()->grab(QRect(0, 0, 400, 80)).toImage(), "list_controls");
}

TEST_F(ListAndSpeedSliderTest, SpeedTipFollowsThePositionAndKeepsItOutsideTheTable) {
  CCustomSliderCtrl slider;
  ASSERT_TRUE(slider.Create(WS_VISIBLE, RECT{0, 0, 150, 30}, &parent, 5));
  slider.SetRange(0, 8);
  ASSERT_TRUE(slider.ToolTip().Create(&slider));
  // The tooltip is created and given an empty tool on the slider before any positions are tried.
  ASSERT_TRUE(slider.ToolTip().AddTool(&slider, L"", nullptr, 0));
  auto move = [&] { slider.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)); };
  slider.SetPos(0);
  move();
  EXPECT_TRUE(slider.TipText().IsEmpty());  // empty at first
  const struct {
    int position;
    const wchar_t* text;
  } cases[] = {{4, L"x 1"}, {1, L"x 1/8"}, {8, L"x 1/8"}, {7, L"x 8"}, {0, L"x 8"}, {3, L"x 1/2"}};
  // The text is not ordered by position: 1 and 8 both read x 1/8, and 0 and 7 both read x 8,
  // although the first move at position 0 gave no text.
  for (const auto& c : cases) {
    slider.SetPos(c.position);
    move();
    EXPECT_EQ(slider.TipText(), CString(c.text)) << c.position;
    CString tip;
    // The tooltip's own text matches what the control reports.
    slider.ToolTip().GetText(tip, &slider);
    EXPECT_EQ(tip, CString(c.text));
  }
  // Moves over the Qt slider itself reach the control as WM_MOUSEMOVE.
  slider.SetPos(5);
  // Events go to the slider's focus proxy, the Qt widget underneath.
  QWidget* hosted = slider.widget()->focusProxy();
  QMouseEvent over(QEvent::MouseMove, QPointF(20, 10), QPointF(hosted->mapToGlobal(QPoint(20, 10))), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(hosted, &over);
  // Position 5 reads x 2.
  EXPECT_EQ(slider.TipText(), CString(L"x 2"));
  SaveScreenshot(parent.widget()->grab(QRect(0, 0, 150, 30)).toImage(), "speed_slider");
}

TEST_F(ListAndSpeedSliderTest, CheckBoxesAndSelectionReportTheirStateChanges) {
  std::vector<std::tuple<int, UINT, UINT>> changes;
  parent.onMessage = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    // Only LVN_ITEMCHANGED is recorded, as the item, its old state and its new state.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED) {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
      changes.emplace_back(change->iItem, change->uOldState, change->uNewState);
    }
    return 0;
  };
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT{0, 0, 200, 80}, &parent, 1000));
  list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, L"Camera", LVCFMT_LEFT, 150);
  list.InsertItem(0, L"Front door");
  list.InsertItem(1, L"Yard");
  list.SetItemData(1, 77);
  EXPECT_TRUE(changes.empty());  // inserting reports nothing
  EXPECT_TRUE(list.SetCheck(1, TRUE));
  EXPECT_TRUE(list.GetCheck(1));
  EXPECT_FALSE(list.GetCheck(0));
  ASSERT_EQ(changes.size(), 1u);
  // The check box is state image 1 when clear and 2 when set, so checking item 1 moves it from one
  // to the other in a single notice.
  EXPECT_EQ(changes[0], std::make_tuple(1, INDEXTOSTATEIMAGEMASK(1), INDEXTOSTATEIMAGEMASK(2)));
  // Selecting item 0 is the second notice. The item data and text on item 1 then read back
  // unchanged.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(std::get<0>(changes[1]), 0);
  EXPECT_TRUE(std::get<2>(changes[1]) & LVIS_SELECTED);
  EXPECT_EQ(list.GetItemData(1), 77u);
  EXPECT_EQ(list.GetItemText(1, 0), CString(L"Yard"));
}

}  // namespace
}  // namespace orvo::test
