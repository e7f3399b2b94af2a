// The sign-in dialog the player carries: its two texts go into its edits,
// the password hidden, and come back from them when OK ends it; Cancel
// leaves them as they were.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include "platform/ui/controls/edit_control.h"
#include "player/core/authentication_dlg.h"
#include "player/resources/player_resources.h"

namespace {

struct Shown {
  CString caption, userName, password;
  bool passwordHidden = false;
};

// Opens the dialog, notes what it shows, types into its edits and ends it
// with `command`.
INT_PTR RunDialog(CAuthenticationDlg& dialog, UINT command, Shown& shown) {
  RegisterPlayerResources();
  QObject scope;
  // Safety net: a dialog that never ends is closed, so the test fails
  // instead of hanging.
  QTimer::singleShot(20000, &scope, [&] {
    if (dialog.GetSafeHwnd()) dialog.PostMessage(WM_CLOSE);
  });
  QTimer::singleShot(0, &scope, [&] {
    dialog.GetWindowText(shown.caption);
    auto* userName = static_cast<CEdit*>(dialog.GetDlgItem(IDC_AUTH_USER_NAME));
    auto* password = static_cast<CEdit*>(dialog.GetDlgItem(IDC_AUTH_PASSWORD));
    if (!userName || !password) return dialog.EndDialog(-1);
    userName->GetWindowText(shown.userName);
    password->GetWindowText(shown.password);
    shown.passwordHidden = (password->GetStyle() & ES_PASSWORD) != 0;
    userName->SetWindowText(L"operator");
    password->SetWindowText(L"new secret");
    dialog.SendMessage(WM_COMMAND, command, 0);
  });
  return dialog.DoModal();
}

TEST(AuthenticationDialog, OkTakesTheTextsOfTheEdits) {
  CAuthenticationDlg dialog;
  dialog.m_strUserName = L"admin";
  dialog.m_strPassword = L"old secret";
  Shown shown;
  EXPECT_EQ(RunDialog(dialog, IDOK, shown), IDOK);
  EXPECT_EQ(shown.caption, L"Login");
  EXPECT_EQ(shown.userName, L"admin");
  EXPECT_EQ(shown.password, L"old secret");
  EXPECT_TRUE(shown.passwordHidden);
  EXPECT_EQ(dialog.m_strUserName, L"operator");
  EXPECT_EQ(dialog.m_strPassword, L"new secret");
}

TEST(AuthenticationDialog, CancelKeepsTheTexts) {
  CAuthenticationDlg dialog;
  dialog.m_strUserName = L"admin";
  Shown shown;
  EXPECT_EQ(RunDialog(dialog, IDCANCEL, shown), IDCANCEL);
  EXPECT_EQ(dialog.m_strUserName, L"admin");
  EXPECT_EQ(dialog.m_strPassword, L"");
}

}  // namespace
