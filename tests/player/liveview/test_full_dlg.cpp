/*
 * Tests the dialog that covers a screen rectangle and reports it to a target window. RunFullScreen
 * runs each dialog modally: a zero-delay timer reads the dialog's window rectangle once the modal
 * loop is running and then ends it, while the target test window captures WM_ENTER_FULLSCREEN. The
 * fixture fakes two monitors, so an all-zero rectangle can be checked against the primary screen.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "player/core/player_messages.h"
#include "player/liveview/views/full_dlg.h"
#include "player/resources/player_resources.h"
#include "rigs/test_window.h"
#include "tests/support/fake_monitors.h"

using orvo::test::FakeMonitors;

namespace {

// window is where the dialog stood inside its loop, told and toldDialog are the lParam rectangle
// and wParam handle of the last WM_ENTER_FULLSCREEN, and messages is how many of them arrived.
struct Shown {
  RECT window{};
  RECT told{};
  HWND toldDialog = nullptr;
  int messages = 0;
};

// Runs the dialog; as soon as its loop runs, notes where it stands and
// ends it.
Shown RunFullScreen(CFullDlg& dialog, orvo::test::TestWindow* view) {
  Shown shown;
  if (view) {
    // Set before DoModal so a message sent while the dialog sets itself up is caught; the
    // rectangle is copied out during the call rather than keeping the pointer.
    view->onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_ENTER_FULLSCREEN) {
        shown.told = *reinterpret_cast<const RECT*>(lParam);
        shown.toldDialog = reinterpret_cast<HWND>(wParam);
      }
      return 0;
    };
  }
  // A zero-delay shot fires only once an event loop runs, which is inside DoModal, so the
  // rectangle read is the one the dialog gave itself.
  QTimer::singleShot(0, [&] {
    dialog.GetWindowRect(&shown.window);
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  if (view) shown.messages = view->Count(WM_ENTER_FULLSCREEN);
  return shown;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class FullScreenHost : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPlayerResources(); }
  // Primary 1366 x 768 at the origin, the second 1920 x 1080 just to its right, starting at x
  // 1366.
  FakeMonitors monitors_{
      {FakeMonitors::At(RECT{0, 0, 1366, 768}, L"primary"), FakeMonitors::At(RECT{1366, 0, 3286, 1080}, L"second")}};
};

TEST_F(FullScreenHost, CoversItsRectangleAndTellsTheView) {
  orvo::test::TestWindow view;
  CFullDlg dialog(1366, 0, 3286, 1080);
  dialog.m_hTargetWnd = view.GetSafeHwnd();
  const Shown shown = RunFullScreen(dialog, &view);
  EXPECT_TRUE(SameRect(shown.window, RECT{1366, 0, 3286, 1080}));
  EXPECT_EQ(shown.messages, 1);
  EXPECT_TRUE(SameRect(shown.told, RECT{1366, 0, 3286, 1080}));
  EXPECT_NE(shown.toldDialog, nullptr);
}

TEST_F(FullScreenHost, AnEmptyRectangleMeansThePrimaryScreen) {
  orvo::test::TestWindow view;
  // All four edges zero, so the dialog takes the primary monitor's rectangle, 0,0 to 1366,768.
  CFullDlg dialog(0, 0, 0, 0);
  dialog.m_hTargetWnd = view.GetSafeHwnd();
  const Shown shown = RunFullScreen(dialog, &view);
  EXPECT_TRUE(SameRect(shown.window, RECT{0, 0, 1366, 768}));
  EXPECT_TRUE(SameRect(shown.told, RECT{0, 0, 1366, 768}));
}

TEST_F(FullScreenHost, WithoutATargetItStillCoversItsRectangle) {
  orvo::test::TestWindow bystander;
  CFullDlg dialog(10, 20, 410, 320);
  const Shown shown = RunFullScreen(dialog, nullptr);
  EXPECT_TRUE(SameRect(shown.window, RECT{10, 20, 410, 320}));
  // With no target set, another window gets no WM_ENTER_FULLSCREEN.
  EXPECT_EQ(bystander.Count(WM_ENTER_FULLSCREEN), 0);
}

}  // namespace
