#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "common/hover_button.h"
#include "platform/ui/window/timers.h"
#include "tests/support/controls_fixture.h"

namespace orvo::test {
namespace {

constexpr COLORREF kNormal = RGB(255, 0, 0);
constexpr COLORREF kPressed = RGB(0, 255, 0);
constexpr COLORREF kHover = RGB(0, 0, 255);

void MoveOver(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

class HoverButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(button.Create(L"", WS_VISIBLE | BS_OWNERDRAW, RECT{5, 5, 20, 20}, &parent, 1001));
    ASSERT_TRUE(button.LoadStateBitmap(kStripBitmap));
  }
  COLORREF Look() { return PixelAt(Paint(&button), 50, 20); }
  // A mouse move at (x, y) that passes the message loop like real input.
  // The pointer is over the button first, as it is for a real move (the
  // window system's move tells the layer so), so the button's tracking
  // does not take it for a leave.
  void QueuedMove(int x, int y) {
    MoveOver(button.widget(), {x, y});
    button.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Received({});
  }

  CHoverButton button;
};

TEST_F(HoverButtonTest, StripOfThreeStatesSizesTheButtonAndDropsTheRemainder) {
  CRect client;
  button.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 100);  // 301 / 3
  EXPECT_EQ(client.Height(), 40);
  EXPECT_FALSE(button.LoadStateBitmap(4242));  // missing: nothing changes
  button.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 100);
}

TEST_F(HoverButtonTest, LookFollowsHoverPressAndLatch) {
  EXPECT_EQ(Look(), kNormal);
  button.SendMessage(WM_MOUSEHOVER);
  const QImage hover = Paint(&button);
  EXPECT_EQ(PixelAt(hover, 50, 20), kHover);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  const QImage pressed = Paint(&button);
  EXPECT_EQ(PixelAt(pressed, 50, 20), kPressed);  // held down while hovering
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(Look(), kHover);
  button.SendMessage(WM_MOUSELEAVE);
  const QImage normal = Paint(&button);
  EXPECT_EQ(PixelAt(normal, 50, 20), kNormal);
  button.SetPressed(TRUE);
  button.SendMessage(WM_MOUSEHOVER);
  EXPECT_EQ(Look(), kPressed);  // latched: pressed whatever the pointer does

  QImage strip(300, 40, QImage::Format_RGB32);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 40; ++y) strip.setPixel(x, y, (x < 100 ? normal : x < 200 ? pressed : hover).pixel(x % 100, y));
  SaveScreenshot(strip, "hover_button_normal_pressed_hover");
}

TEST_F(HoverButtonTest, HoverLookAfterTheRestAndNormalAtOnceOnLeaving) {
  // The rest is timed from before the move: the move itself starts the
  // hover timer, and may take long after that on a loaded machine.
  const auto moving = std::chrono::steady_clock::now();
  MoveOver(button.widget(), {20, 10});
  EXPECT_EQ(Look(), kNormal);
  ASSERT_TRUE(PumpUntil([&] { return Look() == kHover; }));
  EXPECT_GE(std::chrono::steady_clock::now() - moving, std::chrono::milliseconds(100));
  MoveOver(parent.widget(), {300, 60});
  ASSERT_TRUE(PumpUntil([&] { return Look() == kNormal; }));
  // The next move over the button asks for tracking again.
  MoveOver(button.widget(), {21, 10});
  ASSERT_TRUE(PumpUntil([&] { return Look() == kHover; }));
}

TEST_F(HoverButtonTest, ClickSendsClickedToTheParent) {
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 10));  // released outside: no click
  const auto commands = Received({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(1001, BN_CLICKED));
}

TEST_F(HoverButtonTest, ASecondQuickClickIsADoubleClickNotification) {
  QWidget* w = button.widget();
  auto mouse = [w](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
  };
  mouse(QEvent::MouseButtonPress, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  std::vector<WPARAM> codes;
  for (const auto& m : Received({WM_COMMAND})) codes.push_back(m.wParam);
  EXPECT_EQ(codes, (std::vector<WPARAM>{MAKEWPARAM(1001, BN_CLICKED), MAKEWPARAM(1001, BN_DOUBLECLICKED)}));
}

TEST_F(HoverButtonTest, TooltipShowsItsTextAfterQueuedMovesAndKeepsItWhenSetTwice) {
  button.SetToolTipText(L"Zoom");
  button.SetToolTipText(L"Zoom in");  // the page arranges its controls again
  CToolTipCtrl& tip = button.ToolTip();
  EXPECT_EQ(tip.GetToolCount(), 1);
  QueuedMove(30, 10);
  ASSERT_TRUE(orvo::ui::TimerPeriod(tip.GetSafeHwnd(), kToolTipShowTimer).has_value());
  orvo::ui::FireTimer(tip.GetSafeHwnd(), kToolTipShowTimer);
  ASSERT_TRUE(PumpUntil([&] { return tip.IsTipShown(); }));
  EXPECT_EQ(tip.ShownText(), CString(L"Zoom in"));
  // A press passes the loop without reaching the tooltip, which stays up;
  // another button's message would have hidden it.
  button.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
  button.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
  Received({});
  EXPECT_TRUE(tip.IsTipShown());
  button.PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 10));
  Received({});
  EXPECT_FALSE(tip.IsTipShown());
}

TEST_F(HoverButtonTest, ButtonWithoutTipGetsAnEmptyTooltipOnItsFirstQueuedMessage) {
  EXPECT_EQ(button.ToolTip().GetSafeHwnd(), nullptr);
  QueuedMove(30, 10);
  ASSERT_NE(button.ToolTip().GetSafeHwnd(), nullptr);
  EXPECT_EQ(button.ToolTip().GetToolCount(), 0);
  EXPECT_FALSE(orvo::ui::TimerPeriod(button.ToolTip().GetSafeHwnd(), kToolTipShowTimer).has_value());
}

}  // namespace
}  // namespace orvo::test
