#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <string>

#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/list_control.h"
#include "platform/ui/controls/month_calendar.h"
#include "platform/ui/controls/progress_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/virtual_keys.h"
#include "rigs/test_window.h"
#include "tests/platform/ui/controls/closing_page.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_dialogs.h"

namespace {

using orvo::test::TestWindow;

// A page that swallows Enter before any control sees it.
class SwallowingPage : public TestWindow {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    return msg->message == WM_KEYDOWN && msg->wParam == 0x0D;
  }
};

// An edit that refuses the character 'x' by not passing it on.
class NoXEdit : public CEdit {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CHAR && wParam == 'x') return 0;
    if (message == WM_KEYDOWN) keys.push_back(static_cast<UINT>(wParam));
    return CEdit::WindowProc(message, wParam, lParam);
  }

 public:
  std::vector<UINT> keys;
};

void Type(QWidget* widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &press);
}

// A pointer move with no button down, as the window system delivers it.
void Move(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

// A control that records the key and mouse messages it gets.
template <class Control>
class Recording : public Control {
 public:
  int Count(UINT message) const {
    return static_cast<int>(
        std::count_if(seen.begin(), seen.end(), [&](const MSG& m) { return m.message == message; }));
  }
  std::vector<WPARAM> Keys() const {
    std::vector<WPARAM> keys;
    for (const MSG& m : seen)
      if (m.message == WM_KEYDOWN) keys.push_back(m.wParam);
    return keys;
  }
  std::vector<MSG> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_MOUSEMOVE || message == WM_MOUSEHOVER ||
        message == WM_MOUSELEAVE) {
      seen.push_back(MSG{this->GetSafeHwnd(), message, wParam, lParam});
    }
    return Control::WindowProc(message, wParam, lParam);
  }
};

// A page that counts the keys its PreTranslateMessage sees.
class KeyCountingPage : public TestWindow {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) ++keysSeen;
    return FALSE;
  }
  int keysSeen = 0;
};

TEST(HostedEdit, KeysPassTheLayerBeforeTheQtField) {
  SwallowingPage page;
  NoXEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, &page, 7));
  QLineEdit* line = edit.lineEdit();
  bool returned = false;
  QObject::connect(line, &QLineEdit::returnPressed, line, [&] { returned = true; });
  Type(line, Qt::Key_A, "a");
  Type(line, Qt::Key_X, "x");
  Type(line, Qt::Key_B, "b");
  Type(line, Qt::Key_Return, "\r");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString(L"ab"));
  EXPECT_FALSE(returned);  // the page took Enter
  EXPECT_EQ(edit.keys, (std::vector<UINT>{'A', 'X', 'B'}));
  EXPECT_EQ(page.Count(WM_COMMAND), 2);  // EN_CHANGE for "a" and "b"
  EXPECT_EQ(page.received().back().wParam, MAKEWPARAM(7, EN_CHANGE));
  edit.SetSel(0, -1);
  edit.ReplaceSel(L"12");
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString(L"12"));
  EXPECT_EQ(edit.SendMessage(WM_GETTEXTLENGTH), 2);
}

TEST(HostedEdit, ATextWiderThanTheFieldShowsItsStart) {
  TestWindow page;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_READONLY, RECT{0, 0, 60, 16}, &page, 117));
  page.ShowWindow(SW_SHOW);
  // A digit, then blanks past the field's end: shown from its end, the
  // field would hold blanks only.
  edit.SetWindowText((std::wstring(L"1") + std::wstring(40, L' ')).c_str());
  int start = -1;
  int end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  // The digit's ink is in the field's first columns.
  const QImage shown = edit.lineEdit()->grab().toImage();
  const QRgb background = shown.pixel(shown.width() - 1, 0);
  bool inkAtTheStart = false;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < shown.height(); ++y) inkAtTheStart |= shown.pixel(x, y) != background;
  EXPECT_TRUE(inkAtTheStart);
}

TEST(HostedCombo, EntriesSelectionAndItemData) {
  TestWindow page;
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, RECT{0, 0, 120, 24}, &page, 9));
  EXPECT_EQ(combo.AddString(L"Korean"), 0);
  EXPECT_EQ(combo.AddString(L"English"), 0);  // sorted
  EXPECT_EQ(combo.GetCount(), 2);
  EXPECT_EQ(combo.FindStringExact(-1, L"korean"), 1);
  EXPECT_EQ(combo.FindStringExact(-1, L"French"), CB_ERR);
  combo.SetItemData(1, 82);
  EXPECT_EQ(combo.GetItemData(1), 82u);
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_EQ(combo.SetCurSel(1), 1);
  EXPECT_EQ(page.Count(WM_COMMAND), 0);  // set by a message: not reported
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString(L"Korean"));
  EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), -1);
}

TEST(HostedProgress, PositionsStayInRangeAndStepsWrap) {
  TestWindow page;
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_VISIBLE, RECT{0, 0, 120, 16}, &page, 10));
  progress.SetRange(0, 10);
  progress.SetStep(4);
  EXPECT_EQ(progress.SetPos(8), 0);
  EXPECT_EQ(progress.StepIt(), 8);
  EXPECT_EQ(progress.GetPos(), 2);  // 12 wraps to 2
  progress.OffsetPos(50);
  EXPECT_EQ(progress.GetPos(), 10);
}

TEST(HostedControls, AreChildWindowsFoundByIdShownAsStyledAndDestroyedWithTheirPage) {
  auto page = std::make_unique<TestWindow>();
  CEdit edit;
  CComboBox combo;
  CListCtrl list;
  CMonthCalCtrl calendar;
  CProgressCtrl progress;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 80, 20}, page.get(), 11));
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 20, 80, 44}, page.get(), 12));
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 44, 80, 90}, page.get(), 13));
  ASSERT_TRUE(calendar.Create(0, RECT{0, 0, 200, 160}, page.get(), 14));  // no WS_VISIBLE
  ASSERT_TRUE(progress.Create(WS_VISIBLE, RECT{0, 90, 80, 100}, page.get(), 15));
  edit.SetWindowText(L"text");
  list.InsertColumn(0, L"name");
  list.InsertItem(0, L"row");
  combo.AddString(L"entry");
  const std::vector<CWnd*> controls{&edit, &combo, &list, &calendar, &progress};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(page->GetDlgItem(11 + i), controls[i]) << "id " << 11 + i;
  page->ShowWindow(SW_SHOW);
  for (CWnd* control : controls) EXPECT_EQ(control->IsWindowVisible(), control != &calendar);
  calendar.ShowWindow(SW_SHOW);
  EXPECT_TRUE(calendar.IsWindowVisible());
  std::vector<HWND> handles;
  for (CWnd* control : controls) handles.push_back(control->GetSafeHwnd());
  page.reset();
  for (HWND handle : handles) EXPECT_FALSE(IsWindow(handle));
  // Their Qt widgets are freed; the controls answer as for a dead handle.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CString text = L"stale";
  edit.GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_TRUE(list.GetItemText(0, 0).IsEmpty());
  EXPECT_LE(combo.GetCount(), 0);
  EXPECT_EQ(progress.GetPos(), 0);
}

// An edit whose key handler opens a message box.
class BoxOnKeyEdit : public CEdit {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_KEYDOWN) return CEdit::WindowProc(message, wParam, lParam);
    MessageBoxW(m_hWnd, L"text", L"caption", MB_OK);
    return 0;  // the object may be gone
  }
};

class EditPage : public TestWindow {
 public:
  EditPage() { edit.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, this, 7); }
  BoxOnKeyEdit edit;
};

TEST(HostedEdit, APageDeletedInsideTheKeyHandlersMessageBoxEndsTheKeySafely) {
  auto page = std::make_unique<EditPage>();
  QPointer<QLineEdit> line = page->edit.lineEdit();
  orvo::ui::SetMessageBoxAnswerer([&](const orvo::ui::MessageBoxCall&) {
    page.reset();
    return IDOK;
  });
  Type(line, Qt::Key_A, "a");
  orvo::test::MessageBoxRecorder::InstallDefault();
  EXPECT_FALSE(page);
  ASSERT_TRUE(line);  // its deletion waits for the event loop
  EXPECT_TRUE(line->text().isEmpty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(line.isNull());
}

using ListClosingPage = orvo::test::ClosingPage<CListCtrl>;

ListClosingPage* NewListPage(DWORD exStyle) {
  auto* page = new ListClosingPage(LVN_ITEMCHANGED);
  page->control.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 100, 80}, page, 5);
  page->control.SetExtendedStyle(exStyle);
  page->control.InsertColumn(0, L"name");
  for (int i = 0; i < 3; ++i) page->control.InsertItem(i, L"row");
  return page;
}

TEST(HostedList, APageDeletingItselfOnASelectionChangeEndsTheNotificationSafely) {
  auto* page = NewListPage(0);
  const HWND hwnd = page->GetSafeHwnd();
  page->control.tree()->topLevelItem(0)->setSelected(true);  // as a click would
  EXPECT_FALSE(IsWindow(hwnd));
}

// SetItemState changes the selection, the focus and the check one after
// another; the first change reported may already have deleted the list.
TEST(HostedList, APageDeletingItselfWhileSetItemStateReportsEndsTheCallSafely) {
  struct Case {
    DWORD exStyle;
    UINT state;
    UINT mask;
  };
  const Case cases[] = {
      {0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED},
      {LVS_EX_CHECKBOXES, LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(2), LVIS_SELECTED | LVIS_STATEIMAGEMASK},
  };
  for (const Case& c : cases) {
    auto* page = NewListPage(c.exStyle);
    const HWND hwnd = page->GetSafeHwnd();
    EXPECT_TRUE(page->control.SetItemState(1, c.state, c.mask));
    EXPECT_FALSE(IsWindow(hwnd)) << c.exStyle;
  }
}

TEST(HostedEdit, APageDeletingItselfOnTheChangeOfSetWindowTextEndsTheCallSafely) {
  auto* page = new orvo::test::ClosingPage<CEdit>(EN_CHANGE);
  ASSERT_TRUE(page->control.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, page, 7));
  const HWND hwnd = page->GetSafeHwnd();
  page->control.SetWindowText(L"gone");
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(HostedEdit, MouseTrackingFollowsThePointerOverTheHostedField) {
  TestWindow page;
  Recording<CEdit> edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, &page, 7));
  Move(edit.lineEdit(), QPoint(4, 4));
  ASSERT_EQ(edit.Count(WM_MOUSEMOVE), 1);
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, edit.GetSafeHwnd(), 20};
  ASSERT_TRUE(TrackMouseEvent(&request));
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return edit.Count(WM_MOUSEHOVER) == 1; }));
  EXPECT_EQ(edit.Count(WM_MOUSELEAVE), 0);  // the pointer is still over it
}

// The rows of a list are the tree's viewport, a widget inside the hosted one.
TEST(HostedList, PointerMovesOverTheRowsReachTheListAndMouseTrackingFollowsThem) {
  TestWindow page;
  Recording<CListCtrl> list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 160, 120}, &page, 5));
  list.InsertColumn(0, L"name", LVCFMT_LEFT, 100);
  for (int i = 0; i < 3; ++i) list.InsertItem(i, L"row");
  page.ShowWindow(SW_SHOW);
  QWidget* rows = list.tree()->viewport();
  Move(rows, QPoint(10, 12));
  ASSERT_EQ(list.Count(WM_MOUSEMOVE), 1);
  const QPoint inList = rows->mapTo(list.widget(), QPoint(10, 12));
  EXPECT_EQ(list.seen.back().lParam, MAKELPARAM(inList.x(), inList.y()));
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, list.GetSafeHwnd(), 20};
  ASSERT_TRUE(TrackMouseEvent(&request));
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return list.Count(WM_MOUSEHOVER) == 1; }));
  EXPECT_EQ(list.Count(WM_MOUSELEAVE), 0);
}

// Qt hands a key the field leaves unused (F5, Enter, Esc) on to the
// control's own window; the layer has heard it already.
TEST(HostedEdit, EveryKeyReachesTheLayerOnceWhetherTheFieldUsesItOrNot) {
  struct Case {
    int key;
    const char* text;
    WPARAM vk;
    int chars;
  };
  const Case cases[] = {
      {Qt::Key_F5, "", VK_F1 + 4, 0},
      {Qt::Key_Return, "\r", VK_RETURN, 1},
      {Qt::Key_Escape, "\x1b", VK_ESCAPE, 1},
      {Qt::Key_A, "a", 'A', 1},
  };
  for (const Case& c : cases) {
    KeyCountingPage page;
    Recording<CEdit> edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, &page, 7));
    Type(edit.lineEdit(), c.key, QString::fromLatin1(c.text));
    EXPECT_EQ(page.keysSeen, 1) << c.vk;
    EXPECT_EQ(edit.Keys(), std::vector<WPARAM>{c.vk});
    EXPECT_EQ(edit.Count(WM_CHAR), c.chars) << c.vk;
  }
}

// A dialog opened by a notification while the key that caused it is still
// on its way through Qt runs a loop of its own: keys typed there are new.
TEST(HostedEdit, KeysTypedInADialogTheFieldsChangeOpenedReachTheLayer) {
  orvo::test::ScopedTestDialogs dialogs;
  TestWindow page;
  CEdit first;
  ASSERT_TRUE(first.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, &page, 7));
  CDialog dialog(orvo::test::kTestDialogId, &page);
  Recording<CEdit> second;
  page.onMessage = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message != WM_COMMAND || wParam != MAKEWPARAM(7, EN_CHANGE)) return 0;
    QTimer::singleShot(0, [&] {
      second.Create(WS_VISIBLE, RECT{0, 0, 100, 20}, &dialog, 8);
      Type(second.lineEdit(), Qt::Key_B, "b");
      dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    return 0;
  };
  Type(first.lineEdit(), Qt::Key_A, "a");
  EXPECT_EQ(second.Keys(), std::vector<WPARAM>{'B'});
}

// An editable combo box's field is a widget inside the hosted one; keys
// reach it there or through the box, which hands them on to the field.
TEST(HostedCombo, KeysTypedIntoAnEditableComboPassTheLayerOnceEach) {
  KeyCountingPage page;
  Recording<CComboBox> combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, RECT{0, 0, 120, 24}, &page, 9));
  QLineEdit* field = combo.combo()->lineEdit();
  ASSERT_TRUE(field);
  Type(field, Qt::Key_A, "a");
  Type(combo.combo(), Qt::Key_B, "b");
  Type(field, Qt::Key_F5);  // used by neither
  EXPECT_EQ(combo.Keys(), (std::vector<WPARAM>{'A', 'B', VK_F1 + 4}));
  EXPECT_EQ(combo.Count(WM_CHAR), 2);
  EXPECT_EQ(page.keysSeen, 3);
  EXPECT_EQ(field->text(), QString("ab"));
}

}  // namespace
