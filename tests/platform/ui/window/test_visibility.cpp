// Showing and hiding: WS_VISIBLE in the style follows ShowWindow, and
// IsWindowVisible asks it of the window and each parent.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/window/wnd.h"
#include "rigs/test_window.h"

namespace {

using orvo::test::TestWindow;

// Reads WS_VISIBLE from the style bits alone, which can differ from what IsWindowVisible answers.
bool HasVisibleStyle(const CWnd& wnd) { return (wnd.GetStyle() & WS_VISIBLE) != 0; }

TEST(Visibility, ShowWindowSetsTheStyleAndIsWindowVisibleNeedsEveryParentShown) {
  TestWindow parent;  // hidden top-level
  TestWindow child(L"OrvoTestWindow", WS_CHILD, &parent, RECT{0, 0, 20, 20});
  ASSERT_FALSE(HasVisibleStyle(parent));
  ASSERT_FALSE(HasVisibleStyle(child));

  // One call to ShowWindow, its expected return (TRUE only if the window already had WS_VISIBLE),
  // and the expected style and visibility of both windows afterwards.
  struct Step {
    const char* name;
    CWnd* wnd;
    int command;
    BOOL answer;  // whether the window had WS_VISIBLE before
    bool parentStyle, childStyle, parentVisible, childVisible;
  };
  // The steps run in order on the same two windows: in the first the child gains WS_VISIBLE but
  // stays invisible under its hidden parent; in the last, hiding the parent keeps the child's
  // style yet makes both invisible.
  const Step steps[] = {
      {"child shown in a hidden parent", &child, SW_SHOW, FALSE, false, true, false, false},
      {"parent shown", &parent, SW_SHOWNORMAL, FALSE, true, true, true, true},
      {"child shown again", &child, SW_SHOWNOACTIVATE, TRUE, true, true, true, true},
      {"child hidden", &child, SW_HIDE, TRUE, true, false, true, false},
      {"child shown", &child, SW_SHOW, FALSE, true, true, true, true},
      {"parent hidden", &parent, SW_HIDE, TRUE, false, true, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.wnd->ShowWindow(s.command), s.answer);
    EXPECT_EQ(HasVisibleStyle(parent), s.parentStyle);
    EXPECT_EQ(HasVisibleStyle(child), s.childStyle);
    EXPECT_EQ(parent.IsWindowVisible() != FALSE, s.parentVisible);
    // The widget check below compares against the expected child visibility, so Qt must follow the
    // same parent rule.
    EXPECT_EQ(child.IsWindowVisible() != FALSE, s.childVisible);
    // What Qt shows agrees.
    EXPECT_EQ(child.widget()->isVisible(), s.childVisible);
  }
}

}  // namespace
