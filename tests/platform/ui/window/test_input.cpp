// Keys and mouse: synthesised Qt input against the messages windows get.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <chrono>
#include <optional>

#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/virtual_keys.h"
#include "platform/ui/window/window_class.h"
#include "rigs/test_window.h"
#include "tests/support/full_posted_queue.h"
#include "tests/support/test_dialogs.h"

using orvo::test::PumpUntil;
using orvo::test::ReceivedMessage;
using orvo::test::TestWindow;

namespace {

// Builds a key event and delivers it with sendEvent, so the window's messages are already recorded
// when the call returns and the test can inspect them at once; text defaults to empty, as Qt gives
// for non-printing keys.
void Key(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = {}) {
  QKeyEvent event(type, key, modifiers, text);
  QCoreApplication::sendEvent(widget, &event);
}

// Passes both the local point and its screen position from mapToGlobal, so code that reads either
// one sees the same place; delivery is synchronous like Key.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, modifiers);
  QCoreApplication::sendEvent(widget, &event);
}

// Walks the received list from newest to oldest and returns a copy of the latest message of that
// kind, or nullopt when the window never got one; callers use this to read the message a
// synthesised event just produced.
std::optional<ReceivedMessage> Last(const TestWindow& window, UINT message) {
  for (auto it = window.received().rbegin(); it != window.received().rend(); ++it) {
    if (it->message == message) return *it;
  }
  return std::nullopt;
}

}  // namespace

// Each key is pressed and released on the same window, and the newest WM_KEYDOWN and WM_KEYUP are
// checked, so every case is judged on its own messages. Keypad keys are told apart from the main
// row by Qt::KeypadModifier: Key_7 alone gives '7', while with the modifier it gives VK_NUMPAD0 +
// 7.
TEST(Keys, QtKeysArriveAsTheirVirtualKeysOnDownAndUp) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    UINT vk;
  };
  const Case cases[] = {
      {Qt::Key_Left, Qt::NoModifier, VK_LEFT},         {Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
      {Qt::Key_Up, Qt::NoModifier, VK_UP},             {Qt::Key_Down, Qt::NoModifier, VK_DOWN},
      {Qt::Key_Tab, Qt::NoModifier, VK_TAB},           {Qt::Key_F1, Qt::NoModifier, VK_F1},
      {Qt::Key_F4, Qt::NoModifier, VK_F4},             {Qt::Key_F12, Qt::NoModifier, 0x7B},
      {Qt::Key_Delete, Qt::NoModifier, VK_DELETE},     {Qt::Key_Home, Qt::NoModifier, VK_HOME},
      {Qt::Key_End, Qt::NoModifier, VK_END},           {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR},
      {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},     {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
      {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},     {Qt::Key_Backspace, Qt::NoModifier, VK_BACK},
      {Qt::Key_7, Qt::NoModifier, '7'},                {Qt::Key_Q, Qt::NoModifier, 'Q'},
      {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7}, {Qt::Key_Asterisk, Qt::KeypadModifier, VK_MULTIPLY},
      {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},  {Qt::Key_Shift, Qt::NoModifier, VK_SHIFT},
      {Qt::Key_Control, Qt::NoModifier, VK_CONTROL},   {Qt::Key_Alt, Qt::NoModifier, VK_MENU},
      {Qt::Key_Comma, Qt::NoModifier, VK_OEM_COMMA},   {Qt::Key_Hangul, Qt::NoModifier, VK_HANGUL},
  };
  TestWindow window;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Key(window.widget(), QEvent::KeyPress, c.key, c.modifiers);
    Key(window.widget(), QEvent::KeyRelease, c.key, c.modifiers);
    const auto down = Last(window, WM_KEYDOWN);
    const auto up = Last(window, WM_KEYUP);
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->wParam, c.vk);
    EXPECT_EQ(up->wParam, c.vk);
    // The low 16 bits of lParam are the repeat count. Bits 30 and 31 give the previous state and
    // the transition, so a release has both set and shifting right by 30 leaves 3.
    EXPECT_EQ(down->lParam & 0xFFFF, 1);                       // one stroke
    EXPECT_EQ(static_cast<std::uint32_t>(up->lParam) >> 30, 3u);  // was down, is released
  }
}

// A shifted A with text gives 'A'. Return with no text still gives '\r'. The committed
// input-method string gives one WM_CHAR per UTF-16 unit: two characters yield two WM_CHARs.
// Because the newest WM_KEYDOWN is still VK_RETURN, the commit produced characters without any
// key-down of its own.
TEST(Keys, TypedTextAndInputMethodTextArriveAsCharacters) {
  TestWindow window;
  Key(window.widget(), QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  Key(window.widget(), QEvent::KeyPress, Qt::Key_Return);  // no text from Qt: still a carriage return
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromStdWString(L"한글"));
  QCoreApplication::sendEvent(window.widget(), &composed);
  std::vector<WPARAM> chars;
  for (const auto& m : window.received()) {
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
  }
  EXPECT_EQ(chars, (std::vector<WPARAM>{L'A', L'\r', 0xD55C, 0xAE00}));
  EXPECT_EQ(Last(window, WM_KEYDOWN)->wParam, VK_RETURN);
}

namespace {

// A child that swallows Enter and Esc, as pages do.
class SwallowingPage : public TestWindow {
 public:
  // A 50 by 50 child placed at the parent's top-left corner.
  explicit SwallowingPage(CWnd* parent) : TestWindow(L"Page", WS_CHILD, parent, RECT{0, 0, 50, 50}) {}
  // Every WM_KEYDOWN that passes through is recorded. TRUE is returned only for Enter and Esc,
  // which marks them as handled so the dialog never turns them into IDOK or IDCANCEL; other keys
  // go on to the focused window.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) seen.push_back(msg->wParam);
    return msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
  }
  std::vector<WPARAM> seen;
};

// OnOK and OnCancel only record the command and do not end the dialog, so one dialog can take
// several Enter and Esc presses in a row.
class RecordingDialog : public CDialog {
 public:
  RecordingDialog() : CDialog(orvo::test::kTestDialogId) {}
  std::vector<int> commands;

 protected:
  void OnOK() override { commands.push_back(IDOK); }
  void OnCancel() override { commands.push_back(IDCANCEL); }
};

// dialogs_ is declared before dialog, so it is constructed first and destroyed last; SetUp creates
// the dialog modelessly from the test dialog id and fails the test if that fails.
class DialogKeys : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dialog.Create(orvo::test::kTestDialogId)); }
  orvo::test::ScopedTestDialogs dialogs_;
  RecordingDialog dialog;
};

}  // namespace

// While a plain tab-stop child has focus, Enter and Esc sent to the dialog become IDOK and
// IDCANCEL in that order. The child sees no key-down and no character.
TEST_F(DialogKeys, EnterAndEscEndTheDialogUnlessAPageSwallowsThem) {
  TestWindow plain(L"Plain", WS_CHILD | WS_TABSTOP, &dialog, RECT{0, 0, 20, 20});
  SwallowingPage page(&dialog);

  SetFocus(plain.GetSafeHwnd());
  Key(dialog.widget(), QEvent::KeyPress, Qt::Key_Return);
  Key(dialog.widget(), QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(dialog.commands, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(plain.Count(WM_KEYDOWN), 0);
  EXPECT_EQ(plain.Count(WM_CHAR), 0);  // a consumed key types nothing

  // Keys reach the page's PreTranslateMessage through its focused child.
  TestWindow inPage(L"Edit", WS_CHILD | WS_TABSTOP, &page, RECT{0, 0, 10, 10});
  // Focus moves to a control inside the page, so from here on the keys pass the page's
  // PreTranslateMessage on their way.
  SetFocus(inPage.GetSafeHwnd());
  Key(dialog.widget(), QEvent::KeyPress, Qt::Key_Escape);
  Key(dialog.widget(), QEvent::KeyPress, Qt::Key_Return);
  Key(dialog.widget(), QEvent::KeyPress, Qt::Key_Left);
  // The page saw all three keys but swallowed only Esc and Return. The command count stays at 2,
  // and only Left reaches the focused edit.
  EXPECT_EQ(page.seen, (std::vector<WPARAM>{VK_ESCAPE, VK_RETURN, VK_LEFT}));
  EXPECT_EQ(dialog.commands.size(), 2u);
  EXPECT_EQ(Last(inPage, WM_KEYDOWN)->wParam, VK_LEFT);

  // A control that wants every key gets Esc itself.
  plain.onMessage = [](UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_GETDLGCODE ? DLGC_WANTALLKEYS : 0; };
  // Because plain now answers WM_GETDLGCODE with DLGC_WANTALLKEYS, Esc is delivered to it as a
  // key-down instead of becoming IDCANCEL.
  SetFocus(plain.GetSafeHwnd());
  Key(dialog.widget(), QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(Last(plain, WM_KEYDOWN)->wParam, VK_ESCAPE);
  EXPECT_EQ(dialog.commands.size(), 2u);
}

// A click on a WS_TABSTOP child takes focus, and WM_SETFOCUS is delivered just before the
// WM_LBUTTONDOWN. A click on a child without that style leaves focus where it was.
TEST(Focus, MovesWithSetFocusAndWithClicksOnTabStops) {
  TestWindow top;
  TestWindow tabStop(L"Button", WS_CHILD | WS_TABSTOP, &top, RECT{0, 0, 20, 20});
  TestWindow plain(L"Static", WS_CHILD, &top, RECT{30, 0, 50, 20});

  Mouse(tabStop.widget(), QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(GetFocus(), tabStop.GetSafeHwnd());
  const auto& got = tabStop.received();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[got.size() - 2].message, WM_SETFOCUS);  // focus first, then the press
  EXPECT_EQ(got.back().message, WM_LBUTTONDOWN);
  Mouse(plain.widget(), QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(GetFocus(), tabStop.GetSafeHwnd());

  // SetFocus returns the window that had focus. WM_KILLFOCUS carries the new focus window and
  // WM_SETFOCUS carries the old one, each as wParam.
  EXPECT_EQ(SetFocus(plain.GetSafeHwnd()), tabStop.GetSafeHwnd());
  EXPECT_EQ(Last(tabStop, WM_KILLFOCUS)->wParam, reinterpret_cast<WPARAM>(plain.GetSafeHwnd()));
  EXPECT_EQ(Last(plain, WM_SETFOCUS)->wParam, reinterpret_cast<WPARAM>(tabStop.GetSafeHwnd()));
  // Keys sent to the top-level widget go to the focused child, not to top.
  Key(top.widget(), QEvent::KeyPress, Qt::Key_Delete);
  EXPECT_EQ(Last(plain, WM_KEYDOWN)->wParam, VK_DELETE);
  // Destroying the focused window leaves no window with focus.
  plain.DestroyWindow();
  EXPECT_EQ(GetFocus(), nullptr);
}

// Registers a class with CS_DBLCLKS. A double click on a window of that class becomes a DBLCLK
// message; on the plain window it arrives as an ordinary WM_LBUTTONDOWN.
TEST(Mouse, EachButtonHasItsOwnMessagesAndDoubleClicksNeedTheClassStyle) {
  WNDCLASSW doubleClicks{};
  doubleClicks.style = CS_DBLCLKS;
  doubleClicks.lpszClassName = L"OrvoDoubleClicks";
  AfxRegisterClass(&doubleClicks);
  TestWindow plain;
  TestWindow withStyle(L"OrvoDoubleClicks", WS_POPUP, nullptr, RECT{0, 0, 100, 100});

  struct Case {
    TestWindow* window;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {&plain, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, WM_LBUTTONDOWN, MK_LBUTTON},
      {&plain, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, WM_LBUTTONUP, 0},
      {&plain, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, WM_RBUTTONDOWN,
       MK_RBUTTON | MK_SHIFT},
      {&plain, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::ControlModifier, WM_MBUTTONDOWN,
       MK_MBUTTON | MK_CONTROL},
      {&plain, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, WM_MBUTTONUP, 0},
      {&plain, QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, Qt::NoModifier, WM_XBUTTONDOWN,
       MAKEWPARAM(MK_XBUTTON1, XBUTTON1)},
      {&plain, QEvent::MouseButtonRelease, Qt::ForwardButton, Qt::NoButton, Qt::NoModifier, WM_XBUTTONUP,
       MAKEWPARAM(0, XBUTTON2)},
      {&plain, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, WM_LBUTTONDOWN,
       MK_LBUTTON},
      {&withStyle, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, WM_LBUTTONDBLCLK,
       MK_LBUTTON},
      {&withStyle, QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier,
       WM_MBUTTONDBLCLK, MK_MBUTTON},
  };
  // Each case must add exactly one message to its window. That message's lParam must be the client
  // point (7, 9) packed as x in the low word and y in the high word.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const size_t before = c.window->received().size();
    Mouse(c.window->widget(), c.type, {7, 9}, c.button, c.held, c.modifiers);
    ASSERT_EQ(c.window->received().size(), before + 1);
    const ReceivedMessage& m = c.window->received().back();
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.wParam, c.wParam);
    EXPECT_EQ(m.lParam, MAKELPARAM(7, 9));
  }
}

// captor sits at (10, 20) in top. A move at (5, 5) in other, which sits at (60, 60), is (65, 65)
// in top, so the captor gets (55, 45). A press at (2, 3) in top becomes (-8, -17), and negative
// coordinates stay in the packed lParam.
TEST(Mouse, CaptureRoutesEveryMoveToTheCaptorInItsClientCoordinates) {
  TestWindow top;
  TestWindow captor(L"Child", WS_CHILD, &top, RECT{10, 20, 40, 50});
  TestWindow other(L"Child", WS_CHILD, &top, RECT{60, 60, 90, 90});

  // SetCapture returns the previous captor, which is null here because nothing held capture
  // before.
  EXPECT_EQ(SetCapture(captor.GetSafeHwnd()), nullptr);
  EXPECT_EQ(GetCapture(), captor.GetSafeHwnd());
  Mouse(other.widget(), QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
  Mouse(top.widget(), QEvent::MouseButtonPress, {2, 3}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(other.Count(WM_MOUSEMOVE), 0);
  EXPECT_EQ(top.Count(WM_LBUTTONDOWN), 0);
  ASSERT_TRUE(Last(captor, WM_MOUSEMOVE) && Last(captor, WM_LBUTTONDOWN));
  EXPECT_EQ(Last(captor, WM_MOUSEMOVE)->lParam, MAKELPARAM(55, 45));
  EXPECT_EQ(Last(captor, WM_LBUTTONDOWN)->lParam, MAKELPARAM(-8, -17));

  // Releasing sends WM_CAPTURECHANGED to the old captor exactly once. After that, moves go back to
  // the window under the pointer, in its own coordinates.
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(captor.Count(WM_CAPTURECHANGED), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  Mouse(other.widget(), QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Last(other, WM_MOUSEMOVE)->lParam, MAKELPARAM(5, 5));
}

// The child passes WM_MOUSEWHEEL to DefWindowProc, and top receiving exactly one proves that the
// default handling forwards the wheel to the parent.
TEST(Mouse, WheelCarriesDeltaAndScreenPointAndRisesToTheParent) {
  TestWindow top;
  TestWindow child(L"Child", WS_CHILD, &top, RECT{10, 20, 40, 50});
  child.onMessage = [&](UINT m, WPARAM wp, LPARAM lp) { return child.DefWindowProc(m, wp, lp); };
  const QPoint screen = child.widget()->mapToGlobal(QPoint(3, 4));
  QWheelEvent wheel(QPointF(3, 4), QPointF(screen), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(child.widget(), &wheel);
  ASSERT_TRUE(Last(child, WM_MOUSEWHEEL));
  const ReceivedMessage m = *Last(child, WM_MOUSEWHEEL);
  // The high word of wParam is the signed delta, so -120 must be read back through short. The low
  // word is the key state, here MK_SHIFT. lParam is the screen point, not the client point.
  EXPECT_EQ(static_cast<short>(HIWORD(m.wParam)), -120);
  EXPECT_EQ(LOWORD(m.wParam), MK_SHIFT);
  EXPECT_EQ(m.lParam, MAKELPARAM(screen.x(), screen.y()));
  EXPECT_EQ(top.Count(WM_MOUSEWHEEL), 1);
}

TEST(Mouse, TrackingGivesHoverAfterTheRestAndLeaveOnce) {
  TestWindow window;
  TestWindow elsewhere;
  // A first move puts the pointer over window before tracking is asked for, so the request starts
  // with the pointer inside.
  Mouse(window.widget(), QEvent::MouseMove, {4, 4}, Qt::NoButton, Qt::NoButton);
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window.GetSafeHwnd(), 100};
  ASSERT_TRUE(TrackMouseEvent(&request));
  Mouse(window.widget(), QEvent::MouseMove, {6, 5}, Qt::NoButton, Qt::NoButton);
  const auto lastMove = std::chrono::steady_clock::now();
  // Hover must not come until the 100 ms given in the request has passed since the last move. Its
  // lParam is that move's client point (6, 5).
  ASSERT_TRUE(window.WaitFor(WM_MOUSEHOVER));
  EXPECT_GE(std::chrono::steady_clock::now() - lastMove, std::chrono::milliseconds(100));
  EXPECT_EQ(Last(window, WM_MOUSEHOVER)->lParam, MAKELPARAM(6, 5));
  EXPECT_EQ(window.Count(WM_MOUSELEAVE), 0);

  // Moving onto another window is leaving this one.
  Mouse(elsewhere.widget(), QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(window.WaitFor(WM_MOUSELEAVE));
  // Asking while the pointer is elsewhere answers "left" at once.
  TRACKMOUSEEVENT again{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window.GetSafeHwnd(), 0};
  ASSERT_TRUE(TrackMouseEvent(&again));
  // With the pointer already over another window, a new TME_LEAVE request delivers a second leave
  // without any further move. The hover count stays at 1, so the hover was not repeated.
  ASSERT_TRUE(PumpUntil([&] { return window.Count(WM_MOUSELEAVE) == 2; }));
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 1);
}

// The pointer's notices are not the programs' posts: a posted queue at its
// bound loses neither the hover nor the leave. Asked for a leave it would
// have to post at once, TrackMouseEvent refuses while the queue is full
// (the hover button asks again on its next move) and says why.
TEST(Mouse, TrackingLosesNoNoticeWhenThePostedQueueIsFull) {
  TestWindow window;
  TestWindow elsewhere;
  Mouse(window.widget(), QEvent::MouseMove, {4, 4}, Qt::NoButton, Qt::NoButton);
  // keepFull is true, so the posted queue stays at its bound while the tracking notices are
  // checked.
  orvo::test::FullPostedQueue full(/*keepFull=*/true);
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window.GetSafeHwnd(), 20};
  ASSERT_TRUE(TrackMouseEvent(&request));
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_MOUSEHOVER) == 1; }));
  Mouse(elsewhere.widget(), QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_MOUSELEAVE) == 1; }));

  TRACKMOUSEEVENT again{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window.GetSafeHwnd(), 0};
  // The last error is cleared first so that the value checked next can only come from the refused
  // call.
  SetLastError(0);
  EXPECT_FALSE(TrackMouseEvent(&again));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  // Once WaitUntilTaken succeeds, the same leave request is accepted and its leave arrives as the
  // second one.
  ASSERT_TRUE(full.WaitUntilTaken());
  EXPECT_TRUE(TrackMouseEvent(&again));
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_MOUSELEAVE) == 2; }));
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 1);
}

namespace {

// A window whose message map names the input handlers.
class MappedWindow : public CWnd {
 public:
  // The constructor creates the window itself as a 50 by 50 popup, so every test can send to it at
  // once.
  MappedWindow() { CreateEx(0, L"Mapped", L"", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0); }
  std::vector<std::string> calls;

  void OnKeyDown(UINT vk, UINT repeat, UINT flags) { Log("down", vk, repeat, flags); }
  void OnChar(UINT ch, UINT repeat, UINT) { Log("char", ch, repeat, 0); }
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p) {
    // The delta is offset by 1000 so that it logs as a positive number: -240 becomes 760.
    Log("wheel", flags, static_cast<UINT>(delta + 1000), static_cast<UINT>(p.x));
    return TRUE;
  }
  void OnMButtonDown(UINT flags, CPoint p) { Log("mdown", flags, static_cast<UINT>(p.x), static_cast<UINT>(p.y)); }
  void OnMouseHover(UINT, CPoint p) { Log("hover", 0, static_cast<UINT>(p.x), static_cast<UINT>(p.y)); }
  void OnMouseLeave() { Log("leave", 0, 0, 0); }
  void OnSetFocus(CWnd* previous) { Log("setfocus", previous ? 1 : 0, 0, 0); }
  void OnCaptureChanged(CWnd* captor) { Log("capture", captor ? 1 : 0, 0, 0); }
  // Returns DLGC_WANTALLKEYS, so the test can check that a handler's return value comes back
  // through SendMessage.
  UINT OnGetDlgCode() { return static_cast<UINT>(DLGC_WANTALLKEYS); }

 private:
  // Each call adds one line in the form "name a b c", so the whole sequence of handler calls can
  // be compared as one vector.
  void Log(const char* what, UINT a, UINT b, UINT c) {
    calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  DECLARE_MESSAGE_MAP()
};

// Each ON_WM_ entry routes its message to the handler of the matching name, and the entry unpacks
// wParam and lParam into that handler's arguments.
BEGIN_MESSAGE_MAP(MappedWindow, CWnd)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_MOUSEWHEEL()
ON_WM_MBUTTONDOWN()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_SETFOCUS()
ON_WM_CAPTURECHANGED()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

}  // namespace

TEST(Keys, MessageMapEntriesDecodeInputMessages) {
  MappedWindow window;
  const HWND hwnd = window.GetSafeHwnd();
  // lParam holds a repeat count of 3 and bit 30. The handler's flags are the high word, so bit 30
  // shows up as 1 << 14 = 16384.
  SendMessageW(hwnd, WM_KEYDOWN, VK_F4, (LPARAM{1} << 30) | 3);
  SendMessageW(hwnd, WM_CHAR, 0xD55C, 1);
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -240), MAKELPARAM(-5, 7));
  SendMessageW(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(-3, 4));
  SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(8, 9));
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
  SendMessageW(hwnd, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  // 115 is VK_F4 and 54620 is 0xD55C. In the wheel line, 4 is MK_SHIFT, 760 is -240 + 1000, and -5
  // cast to UINT prints as 4294967291. In the mdown line, 16 is MK_MBUTTON and -3 prints as
  // 4294967293. setfocus logs 0 because the previous window was null, and capture logs 1 because
  // the captor handle was valid.
  const std::vector<std::string> expected{"down 115 3 16384", "char 54620 1 0", "wheel 4 760 4294967291",
                                          "mdown 16 4294967293 4",  "hover 0 8 9",   "leave 0 0 0",
                                          "setfocus 0 0 0",         "capture 1 0 0"};
  EXPECT_EQ(window.calls, expected);
}

// Bits 16 to 23 of the key-down lParam hold the scan code and bit 24 holds the extended flag.
// Keypad Enter shares Return's scan code and differs from it only in that bit.
TEST(Keys, KeyDownCarriesTheScanCodeAndTheExtendedBit) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    UINT vk;
    LPARAM scan;
    bool extended;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, 'A', 0x1E, false},         {Qt::Key_Return, Qt::NoModifier, VK_RETURN, 0x1C, false},
      {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, 0x1C, true}, {Qt::Key_Left, Qt::NoModifier, VK_LEFT, 0x4B, true},
      {Qt::Key_Delete, Qt::NoModifier, VK_DELETE, 0x53, true}, {Qt::Key_F1, Qt::NoModifier, VK_F1, 0x3B, false},
      {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7, 0x47, false}, {Qt::Key_Super_L, Qt::NoModifier, VK_LWIN, 0x5B, true},
      {Qt::Key_Super_R, Qt::NoModifier, VK_RWIN, 0x5C, true},
  };
  TestWindow window;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Key(window.widget(), QEvent::KeyPress, c.key, c.modifiers);
    const auto down = Last(window, WM_KEYDOWN);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->wParam, c.vk);
    EXPECT_EQ((down->lParam >> 16) & 0xFF, c.scan);
    EXPECT_EQ(((down->lParam >> 24) & 1) != 0, c.extended);
  }
}
