// SetWindowPos: which of position, size and stacking it changes.
#include <gtest/gtest.h>

#include <array>

#include <QWidget>

#include "platform/ui/window/wnd.h"
#include "rigs/test_window.h"

namespace {

using orvo::test::TestWindow;

// The child's place in its parent's stacking order (higher is on top).
int StackIndex(const CWnd& child) {
  return static_cast<int>(child.widget()->parentWidget()->children().indexOf(child.widget()));
}

// left, top, right, bottom in the parent's client coordinates.
using Box = std::array<int, 4>;
Box RectInParent(const CWnd& child) {
  const QRect g = child.widget()->geometry();
  return Box{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

TEST(WindowPos, TheFlagsKeepPositionSizeOrStacking) {
  TestWindow parent;
  TestWindow below(L"OrvoTestWindow", WS_CHILD | WS_VISIBLE, &parent, RECT{10, 20, 60, 50});
  TestWindow above(L"OrvoTestWindow", WS_CHILD | WS_VISIBLE, &parent, RECT{30, 30, 90, 70});
  ASSERT_LT(StackIndex(below), StackIndex(above));

  EXPECT_TRUE(below.SetWindowPos(nullptr, 0, 0, 148, 15, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(RectInParent(below), (Box{10, 20, 158, 35}));
  EXPECT_LT(StackIndex(below), StackIndex(above));

  EXPECT_TRUE(below.SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(RectInParent(below), (Box{5, 6, 153, 21}));
  EXPECT_LT(StackIndex(below), StackIndex(above));

  // Without SWP_NOZORDER the window comes on top of its siblings.
  EXPECT_TRUE(below.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(RectInParent(below), (Box{5, 6, 153, 21}));
  EXPECT_GT(StackIndex(below), StackIndex(above));

  // Placing it after another window is not offered.
  EXPECT_FALSE(above.SetWindowPos(&below, 0, 0, 1, 1, SWP_NOMOVE));
  EXPECT_EQ(RectInParent(above), (Box{30, 30, 90, 70}));
}

}  // namespace
