// The drawn static control paints its new text when the text is set.
#include <gtest/gtest.h>

#include "platform/ui/controls/text_static.h"
#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"

namespace {

constexpr UINT WM_MARKER = WM_USER + 12;

class PaintCountingStatic : public CTextStatic {
 public:
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) ++paints;
    return CTextStatic::WindowProc(message, wParam, lParam);
  }
};

TEST(TextStatic, SettingTheTextPaintsItAgain) {
  orvo::test::TestWindow parent;
  parent.MoveWindow(0, 0, 120, 40);
  PaintCountingStatic label;
  ASSERT_TRUE(label.Create(L"0%", SS_LEFT | WS_CHILD | WS_VISIBLE, RECT{4, 4, 104, 24}, &parent, 202));
  parent.ShowWindow(SW_SHOW);
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return label.paints > 0; }));  // the first paint, on showing
  // Settle: a marker posted now arrives after any paint Qt still owes.
  PostMessageW(parent.GetSafeHwnd(), WM_MARKER, 0, 0);
  ASSERT_TRUE(parent.WaitFor(WM_MARKER));
  const int paints = label.paints;

  label.SetWindowText(L"100%");
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return label.paints > paints; }));
  CString text;
  label.GetWindowText(text);
  EXPECT_EQ(std::wstring(text.GetString()), L"100%");
}

}  // namespace
