// The rich text field: text inserted at a selection takes the selection's
// format, and "\r\n" is one line break.
#include <gtest/gtest.h>

#include "platform/ui/controls/rich_edit_control.h"
#include "rigs/test_window.h"

namespace {

using orvo::test::TestWindow;

// Builds a format that sets face, size in twips, colour and bold; 160 twips is 8 points and 200 is
// 10.
CHARFORMAT Format(COLORREF colour, LONG twips, bool bold) {
  CHARFORMAT format;
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD;
  format.dwEffects = bold ? CFE_BOLD : 0;
  format.yHeight = twips;
  format.crTextColor = colour;
  // Copies at most 31 characters, which leaves room for the terminator in the face name.
  std::wcsncpy(format.szFaceName, L"Arial", 31);
  return format;
}

TEST(RichEditControl, InsertedTextKeepsTheFormatOfItsSelection) {
  TestWindow parent;
  CRichEditCtrl log;
  ASSERT_TRUE(log.Create(0, RECT{0, 0, 200, 100}, &parent, 1023));
  log.SetSel(0, 0);
  log.SetSelectionCharFormat(Format(RGB(255, 0, 0), 160, true));
  log.ReplaceSel(L"second\r\n");
  log.SetSel(0, 0);
  log.SetSelectionCharFormat(Format(RGB(0, 0, 255), 200, false));
  // Inserted at 0, before "second" and in its own format, so the lines read first, then second.
  log.ReplaceSel(L"first\r\n");
  log.HideSelection(TRUE, FALSE);

  // Each "\r\n" is one break and reads back as "\n", so the length is 6 + 7 = 13.
  EXPECT_EQ(log.GetText(), CString(L"first\nsecond\n"));
  EXPECT_EQ(log.GetTextLength(), 13);
  const CHARFORMAT first = log.CharFormatAt(0);
  EXPECT_EQ(first.crTextColor, RGB(0, 0, 255));
  EXPECT_EQ(first.yHeight, 200);
  EXPECT_EQ(first.dwEffects & CFE_BOLD, 0u);
  EXPECT_EQ(CString(first.szFaceName), CString(L"Arial"));
  // Offset 6 is just past "first\n", the first character of "second".
  const CHARFORMAT second = log.CharFormatAt(6);
  EXPECT_EQ(second.crTextColor, RGB(255, 0, 0));
  EXPECT_EQ(second.yHeight, 160);
  EXPECT_EQ(second.dwEffects & CFE_BOLD, CFE_BOLD);

  // Setting the text to empty leaves a length of 0.
  log.SetWindowText(L"");
  EXPECT_EQ(log.GetTextLength(), 0);
}

}  // namespace
