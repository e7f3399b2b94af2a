// The tooltip control: a tip that is up goes when the pointer goes off its
// tool's window, even though the owner relays nothing more (it relays only
// the moves its own window gets).
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/controls/tooltip_control.h"
#include "platform/ui/window/timers.h"
#include "rigs/test_window.h"

namespace {

using orvo::test::PumpUntil;
using orvo::test::TestWindow;

// A move of the window system over `window`: the layer notes the pointer
// there and the window gets WM_MOUSEMOVE.
void PointerOver(CWnd& window, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(window.widget()->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.widget(), &move);
}

void PointerOutOf(CWnd& window) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(window.widget(), &leave);
}

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent.ShowWindow(SW_SHOW);
    ASSERT_TRUE(tip.Create(&parent));
    ASSERT_TRUE(tip.AddTool(&tool, L"13"));
    tip.Activate(TRUE);
    // The owner relays the moves its own window gets, as a timeline does.
    tool.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_MOUSEMOVE) {
        MSG msg{tool.GetSafeHwnd(), message, wParam, lParam};
        tip.RelayEvent(&msg);
      }
      return 0;
    };
    PointerOver(tool, {10, 5});
  }
  void TearDown() override { tip.DestroyWindow(); }

  bool ShowAfterTheDelay() { return orvo::ui::FireTimer(tip.GetSafeHwnd(), kToolTipShowTimer) && tip.IsTipShown(); }
  // What the tooltip's own look at the pointer finds.
  void CheckPointer() { orvo::ui::FireTimer(tip.GetSafeHwnd(), kToolTipLeaveTimer); }

 public:  // the cases' pointer moves reach the windows
  TestWindow parent;
  TestWindow tool{L"OrvoTestWindow", WS_CHILD | WS_VISIBLE, &parent, RECT{0, 0, 120, 20}};
  TestWindow other{L"OrvoTestWindow", WS_CHILD | WS_VISIBLE, &parent, RECT{0, 30, 120, 50}};
  CToolTipCtrl tip;
};

TEST_F(ToolTipTest, AShownTipGoesWhenThePointerGoesOffTheToolsWindow) {
  struct Case {
    const char* name;
    std::function<void(ToolTipTest&)> pointer;
    bool stays;
  };
  const Case cases[] = {
      {"rests on the tool",
       [](ToolTipTest& t) {
         PointerOver(t.tool, {11, 5});
       },
       true},
      {"onto another window",
       [](ToolTipTest& t) {
         PointerOver(t.other, {10, 5});
       },
       false},
      {"out of the program's windows", [](ToolTipTest& t) { PointerOutOf(t.tool); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerOver(tool, {10, 5});
    ASSERT_TRUE(ShowAfterTheDelay());
    EXPECT_TRUE(tip.IsWindowVisible());
    c.pointer(*this);
    CheckPointer();
    EXPECT_EQ(tip.IsTipShown(), c.stays);
    EXPECT_EQ(tip.IsWindowVisible() != FALSE, c.stays);
    tip.Activate(FALSE);  // the next case starts with no tip
    tip.Activate(TRUE);
  }
}

TEST_F(ToolTipTest, ATipWhosePointerLeftDuringTheDelayNeverShows) {
  ASSERT_TRUE(orvo::ui::TimerPeriod(tip.GetSafeHwnd(), kToolTipShowTimer).has_value());
  PointerOver(other, {10, 5});
  EXPECT_FALSE(ShowAfterTheDelay());
  // Back on the tool, the next rest shows it.
  PointerOver(tool, {12, 5});
  EXPECT_TRUE(ShowAfterTheDelay());
  EXPECT_EQ(tip.ShownText(), CString(L"13"));
}

// A tool's text shows as given: text that looks like markup is not read
// as HTML.
TEST_F(ToolTipTest, ATextThatLooksLikeMarkupShowsAsItIs) {
  const CString text = L"<b>Gate</b> <img src=\"file:///tmp/x.png\">";
  tip.UpdateTipText(text, &tool);
  ASSERT_TRUE(ShowAfterTheDelay());
  const auto* label = tip.widget()->findChild<QLabel*>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text().toStdWString(), std::wstring(text.GetString()));
}

}  // namespace
