// Windows destroyed or resized while a nested loop or a handler runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/surface.h"
#include "rigs/test_window.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_dialogs.h"

using orvo::test::TestWindow;

namespace {

// A private message number that the tests below post or send to their windows.
constexpr UINT WM_TEST = WM_USER + 5;

// Returns the first visible message box among the top-level widgets, or null when none is open;
// the timer below polls with it.
QMessageBox* OpenMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  }
  return nullptr;
}

}  // namespace

// Clearing the answerer makes MessageBoxW show a real box and run its own loop. The posted WM_TEST
// is then served inside that loop and destroys the owner while the box is still open.
TEST(NestedLoops, OwnerDestroyedInsideAMessageBoxLoopLeavesTheBoxAlone) {
  orvo::ui::SetMessageBoxAnswerer(nullptr);  // a real box and its loop
  auto owner = std::make_unique<TestWindow>();
  owner->ShowWindow(SW_SHOW);
  QPointer<QWidget> ownerWidget = owner->widget();
  owner->onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_TEST) owner.reset();  // served inside the box's loop
    return 0;
  };
  PostMessageW(owner->GetSafeHwnd(), WM_TEST, 0, 0);
  // Once the owner is destroyed and Qt had the chance to delete what it
  // was asked to, answer the box.
  QTimer poll;
  // Polls every millisecond and does nothing until the owner is gone and the box is visible. It
  // then flushes deferred deletes before clicking No, so the box is shown to survive the owner's
  // deletion.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QMessageBox* box = OpenMessageBox();
    if (owner || !box) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    box->button(QMessageBox::No)->click();
  });
  poll.start(1);
  // owner->GetSafeHwnd() is evaluated before the loop starts, while owner still exists.
  const int answer = MessageBoxW(owner->GetSafeHwnd(), L"text", L"caption", MB_YESNO);
  // Puts the default answerer back so later tests do not open real boxes.
  orvo::test::MessageBoxRecorder::InstallDefault();
  EXPECT_EQ(answer, IDNO);
  EXPECT_FALSE(owner);
  // Flushing deferred deletes once more shows that the owner's widget was only queued for deletion
  // and goes once Qt deletes what was posted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ownerWidget.isNull());
}

namespace {

// Destroys and deletes itself from its own PreTranslateMessage.
class SelfDeleting : public TestWindow {
 public:
  explicit SelfDeleting(CWnd* parent) : TestWindow(L"Child", WS_CHILD, parent, RECT{0, 0, 10, 10}) {}
  // The object is gone on return, so FALSE is the only thing left to report; the message walk must
  // not touch this object afterwards.
  BOOL PreTranslateMessage(MSG*) override {
    delete this;
    return FALSE;
  }
};

class CountingParent : public TestWindow {
 public:
  // Counts only WM_TEST passing through its PreTranslateMessage and never consumes a message.
  BOOL PreTranslateMessage(MSG* msg) override {
    seen += msg->message == WM_TEST ? 1 : 0;
    return FALSE;
  }
  int seen = 0;
};

}  // namespace

TEST(NestedLoops, PreTranslateThatDeletesItsWindowEndsTheWalkSafely) {
  CountingParent parent;
  auto* child = new SelfDeleting(&parent);
  const HWND hwnd = child->GetSafeHwnd();
  ASSERT_TRUE(PostMessageW(hwnd, WM_TEST, 0, 0));
  // Pumping until the handle is invalid gives the posted message time to run the walk that deletes
  // the child.
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return !IsWindow(hwnd); }));
  // The walk went on by handle to the parent, and nothing reached the
  // deleted window's procedure.
  EXPECT_EQ(parent.seen, 1);
}

namespace {

class ClickProbeDialog : public CDialog {
 public:
  ClickProbeDialog(CWnd* owner) : CDialog(orvo::test::kTestDialogId, owner) {}
  // The onInit hook runs before the base OnInitDialog, while the dialog is being set up inside
  // DoModal.
  BOOL OnInitDialog() override {
    if (onInit) onInit();
    return CDialog::OnInitDialog();
  }
  std::function<void()> onInit;
};

}  // namespace

TEST(NestedLoops, DoModalDisablesItsOwnerForTheLoop) {
  orvo::test::ScopedTestDialogs dialogs;
  TestWindow owner;
  ClickProbeDialog dialog(&owner);
  bool enabledDuringLoop = true;
  // Runs inside the modal loop. It records whether the owner is enabled, clicks on the owner, then
  // ends the dialog.
  QTimer::singleShot(0, [&] {
    enabledDuringLoop = owner.IsWindowEnabled();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(owner.widget(), &click);
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(enabledDuringLoop);
  // The click on the disabled owner produced no WM_LBUTTONDOWN, and the owner is enabled again
  // once DoModal returns.
  EXPECT_EQ(owner.Count(WM_LBUTTONDOWN), 0);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(Windows, MovingAHiddenWindowResizesItAtOnce) {
  TestWindow window;
  ASSERT_FALSE(window.IsWindowVisible());
  // A hidden window gets WM_SIZE right away, with lParam packing width 220 and height 130, and its
  // surface takes that size too.
  window.MoveWindow(0, 0, 220, 130, FALSE);
  ASSERT_EQ(window.Count(WM_SIZE), 1);
  EXPECT_EQ(window.received().back().lParam, MAKELPARAM(220, 130));
  const auto surface = orvo::ui::SurfaceOf(window.GetSafeHwnd());
  EXPECT_EQ(surface->width(), 220);
  EXPECT_EQ(surface->height(), 130);
  window.ShowWindow(SW_SHOW);
  EXPECT_EQ(window.Count(WM_SIZE), 1);  // no second report when shown
}

TEST(NestedLoops, AWindowDestroyedInsideAModalLoopOpenedByItsOwnPaintOutlivesThatPaint) {
  orvo::test::ScopedTestDialogs dialogs;
  TestWindow window;
  window.ShowWindow(SW_SHOW);
  QPointer<QWidget> widget = window.widget();
  // Waits until the widget is exposed so that repaint really delivers a WM_PAINT.
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); }));
  bool widgetAliveInLoop = false;
  bool armed = true;
  window.onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    // armed limits this to the first paint, so the nested dialog opens only once.
    if (m != WM_PAINT || !armed) return 0;
    armed = false;
    CDialog dialog(orvo::test::kTestDialogId);
    // Inside the modal loop the window is destroyed and deferred deletes are flushed. The widget
    // must still exist, because the paint that opened this loop is still on the stack.
    QTimer::singleShot(0, [&] {
      window.DestroyWindow();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      widgetAliveInLoop = !widget.isNull();
      dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    return 0;
  };
  widget->repaint();  // the paint event's frame continues after the loop
  EXPECT_TRUE(widgetAliveInLoop);
  // Handed to Qt once the loop ended, deleted once Qt's loop gets to it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(widget.isNull());
}

namespace {

class DeletedOnDestroy : public TestWindow {
 public:
  // Deletes its own object on WM_DESTROY and returns without calling the base WindowProc for that
  // message.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_DESTROY) return TestWindow::WindowProc(message, wParam, lParam);
    delete this;
    return 0;
  }
};

}  // namespace

TEST(Windows, DestroyWindowCalledAgainFromWmDestroyRunsOncePerWindow) {
  {  // the handler destroys its own window
    TestWindow window;
    window.onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
      if (m == WM_DESTROY) {
        // A DestroyWindow call made from inside WM_DESTROY returns FALSE, and the window still
        // gets only one WM_DESTROY.
        EXPECT_FALSE(window.DestroyWindow());
      }
      return 0;
    };
    const HWND hwnd = window.GetSafeHwnd();
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.Count(WM_DESTROY), 1);
    EXPECT_FALSE(IsWindow(hwnd));
  }
  {  // a child's handler destroys its parent
    TestWindow parent;
    TestWindow child(L"Child", WS_CHILD, &parent, RECT{0, 0, 10, 10});
    child.onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
      // The child's WM_DESTROY destroys the parent. Each window must still get exactly one
      // WM_DESTROY.
      if (m == WM_DESTROY) parent.DestroyWindow();
      return 0;
    };
    const HWND parentHwnd = parent.GetSafeHwnd();
    const HWND childHwnd = child.GetSafeHwnd();
    EXPECT_TRUE(child.DestroyWindow());
    EXPECT_EQ(parent.Count(WM_DESTROY), 1);
    EXPECT_EQ(child.Count(WM_DESTROY), 1);
    EXPECT_FALSE(IsWindow(parentHwnd));
    EXPECT_FALSE(IsWindow(childHwnd));
  }
  {  // the handler deletes the window's object
    auto* parent = new DeletedOnDestroy();
    TestWindow child(L"Child", WS_CHILD, parent, RECT{0, 0, 10, 10});
    const HWND parentHwnd = parent->GetSafeHwnd();
    // The parent's object is deleted during its own WM_DESTROY, and its child is still destroyed
    // with exactly one WM_DESTROY.
    EXPECT_TRUE(parent->DestroyWindow());
    EXPECT_FALSE(IsWindow(parentHwnd));
    EXPECT_FALSE(IsWindow(child.GetSafeHwnd()));
    EXPECT_EQ(child.Count(WM_DESTROY), 1);
  }
}

// Destroyed inside the dialog's loop or already inside its OnInitDialog.
TEST(NestedLoops, AModalDialogEndsWhenItsOwnerIsDestroyed) {
  orvo::test::ScopedTestDialogs dialogs;
  for (const bool duringInit : {false, true}) {
    auto owner = std::make_unique<TestWindow>();
    ClickProbeDialog dialog(owner.get());
    owner->onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
      if (m == WM_TEST) owner->DestroyWindow();  // served inside the dialog's loop
      return 0;
    };
    if (duringInit) {
      dialog.onInit = [&] { owner->DestroyWindow(); };
    } else {
      PostMessageW(owner->GetSafeHwnd(), WM_TEST, 0, 0);
    }
    // Ends a loop the owner's end left running, so a failure does not hang.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&] { dialog.EndDialog(IDABORT); });
    fallback.start(10000);
    // In both cases DoModal returns -1, not an EndDialog code. The fallback would return IDABORT
    // instead, so a loop that failed to end shows up as a failure here.
    EXPECT_EQ(dialog.DoModal(), -1) << duringInit;
    // The dialog's handle is cleared after the loop, and the owner got exactly one WM_DESTROY.
    EXPECT_FALSE(dialog.GetSafeHwnd());
    EXPECT_EQ(owner->Count(WM_DESTROY), 1);
  }
}
