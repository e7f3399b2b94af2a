// A dialog's controls start in the font its template names, as a
// template's controls do, and its dialog units are that font's; a font the
// dialog gives a control later wins.
#include <gtest/gtest.h>

#include <QFont>
#include <QLineEdit>

#include "platform/ui/controls/check_button.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/gdi/font_substitution.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "tests/support/test_dialogs.h"

namespace {

class ControlsDialog : public CDialog {
 public:
  ControlsDialog() : CDialog(orvo::test::kTestDialogId) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, RECT{10, 10, 134, 23}, this, 117);
    text.Create(L"0%", WS_CHILD | WS_VISIBLE, RECT{10, 30, 50, 44}, this, 202);
    check.Create(L"Save", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{10, 50, 90, 64}, this, 1001);
    own.Create(WS_CHILD | WS_VISIBLE, RECT{10, 70, 134, 83}, this, 118);
    ownFont.CreateFont(-17, 0, 0, 0, FW_NORMAL, 0, 0, 0, 1, 0, 0, 0, 0, L"Arial");
    own.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ownFont.GetSafeHandle()), TRUE);
    return TRUE;
  }

  CEdit edit;
  CTextStatic text;
  CCheckButton check;
  CEdit own;
  CFont ownFont;
};

const QFont* FontOf(CWnd& wnd) {
  const auto font = reinterpret_cast<HFONT>(wnd.SendMessage(WM_GETFONT));
  return font ? &font->font : nullptr;
}

TEST(DialogFont, ControlsAndDialogUnitsFollowTheTemplatesFontUnlessTheDialogGivesAnother) {
  orvo::test::ScopedTestDialogs templates;  // "MS Shell Dlg", 9 points
  ControlsDialog dialog;
  ASSERT_TRUE(dialog.Create(orvo::test::kTestDialogId));
  const QFont* dialogFont = FontOf(dialog);
  ASSERT_NE(dialogFont, nullptr);
  EXPECT_EQ(dialogFont->pixelSize(), 12);  // 9 points at 96 dots per inch
  EXPECT_EQ(dialogFont->family(),
            QFont(QString::fromStdWString(orvo::gdi::SubstituteFontFace(L"MS Shell Dlg"))).family());

  struct Control {
    const char* name;
    CWnd* wnd;
  };
  for (const Control& c :
       {Control{"edit", &dialog.edit}, Control{"drawn static", &dialog.text}, Control{"check box", &dialog.check}}) {
    SCOPED_TRACE(c.name);
    const QFont* font = FontOf(*c.wnd);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), dialogFont->family());
    EXPECT_EQ(font->pixelSize(), dialogFont->pixelSize());
  }
  // The edit's field draws in it.
  EXPECT_EQ(dialog.edit.lineEdit()->font().family(), dialogFont->family());
  EXPECT_EQ(dialog.edit.lineEdit()->font().pixelSize(), 12);

  // Its dialog units are the font's: the letters of the standing-in face
  // at 12 pixels average 7 pixels, and it is 14 pixels high, so the
  // template's 80 by 60 units make 140 by 105 pixels.
  CRect client;
  dialog.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 140);
  EXPECT_EQ(client.Height(), 105);

  ASSERT_NE(FontOf(dialog.own), nullptr);
  EXPECT_EQ(FontOf(dialog.own)->pixelSize(), 17);
  EXPECT_EQ(dialog.own.lineEdit()->font().pixelSize(), 17);
  dialog.DestroyWindow();
}

}  // namespace
