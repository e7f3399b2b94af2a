// The sign-in dialog against the account service fake: Enter signs in,
// looks the devices up and ends the dialog; a refusal shows the service's
// message and keeps it open; the save boxes write the saved sign-in.
#include <gtest/gtest.h>

#include <QTimer>

#include "devicemanager/resources/resource.h"
#include "devicemanager/windows/language_select_dlg.h"
#include "devicemanager/windows/login_dlg.h"
#include "platform/ui/controls/check_button.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/window/virtual_keys.h"
#include "platform/ui/window/window_registry.h"
#include "rigs/test_window.h"
#include "tests/devicemanager/screens_fixture.h"

using orvo::test::FakeAccountService;
using orvo::test::HttpAnswer;
using orvo::test::PumpUntil;

namespace {

class SignInDialog : public ::testing::Test, public orvo::test::ScreensFixture {
 protected:
  struct Saved {
    int read = 0, saveEmail = -1, savePassword = -1;
    CString email, password;
  };
  Saved SavedRecord() {
    Saved saved;
    saved.read = app.ReadUserInfo(saved.saveEmail, saved.savePassword, saved.email, saved.password);
    return saved;
  }
  static void Type(CLoginDlg& dialog, int id, const wchar_t* text) {
    static_cast<CEdit*>(dialog.GetDlgItem(id))->SetWindowText(text);
  }
  // Enter typed into the password field: it passes the dialog manager.
  static void PressEnter(CLoginDlg& dialog) {
    PostMessageW(dialog.GetDlgItem(IDC_LOGIN_PASSWORD)->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
  }
};

TEST_F(SignInDialog, EnterSignsInLooksUpTheDevicesAndEndsWithOk) {
  service.Answer("/en/signin", HttpAnswer::Ok(FakeAccountService::SignInAccepted("session-1")));
  service.Answer("/en/device/lookup/session-1", HttpAnswer::Ok(orvo::test::LoopbackDeviceList(3, 1)));
  CLoginDlg dialog(0, 1, L"", L"old-secret");
  // The timers below go with the test: none fires into a later one.
  QObject scope;
  bool popupShown = false;
  // Safety net: a dialog that never ends is closed, so the test fails
  // instead of hanging.
  QTimer::singleShot(20000, &scope, [&] {
    if (dialog.GetSafeHwnd()) dialog.PostMessage(WM_CLOSE);
  });
  QTimer::singleShot(0, &scope, [&] {
    SavePicture(dialog, "sign_in_dialog");
    // Blanks pasted around the address are not part of it.
    Type(dialog, IDC_LOGIN_EMAIL, L" op@example.com ");
    Type(dialog, IDC_LOGIN_PASSWORD, L"pa ss");
    // Save email on, save password off.
    static_cast<CCheckButton*>(dialog.GetDlgItem(IDC_SAVE_EMAIL))->SetCheck(1);
    static_cast<CCheckButton*>(dialog.GetDlgItem(IDC_SAVE_PASSWORD))->SetCheck(0);
    PressEnter(dialog);
    PumpUntil([&] { return dialog.Loading() != nullptr; });
    popupShown = dialog.Loading() && dialog.Loading()->Text() == L"Signing in...";
    if (dialog.Loading()) SavePicture(*dialog.Loading(), "loading_popup");
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(popupShown);
  EXPECT_EQ(app.m_strSessionId, L"session-1");
  EXPECT_NE(dialog.LookupReply().Find(L"Camera 3"), -1);
  const auto requests = service.server().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "user_id=op%40example.com&user_pw=pa+ss");
  EXPECT_EQ(requests[1].path, "/en/device/lookup/session-1");
  // The record keeps the e-mail and drops the password.
  const Saved saved = SavedRecord();
  ASSERT_EQ(saved.read, 1);
  EXPECT_EQ(saved.saveEmail, 1);
  EXPECT_EQ(saved.savePassword, 0);
  EXPECT_EQ(saved.email, L"op@example.com");
  EXPECT_EQ(saved.password, L"");
}

TEST_F(SignInDialog, ARefusalShowsTheServicesMessageAndTheDialogStaysOpen) {
  service.Answer("/en/signin", HttpAnswer::Ok(FakeAccountService::Refusal("Mot de passe refus\xC3\xA9")));
  CLoginDlg dialog(1, 1, L"op@example.com", L"");
  ASSERT_TRUE(dialog.Create(IDD_LOGIN));
  // An empty password takes the focus; nothing is sent.
  PressEnter(dialog);
  ASSERT_TRUE(PumpUntil([&] { return CWnd::GetFocus() == dialog.GetDlgItem(IDC_LOGIN_PASSWORD); }));
  EXPECT_EQ(dialog.Loading(), nullptr);

  Type(dialog, IDC_LOGIN_PASSWORD, L"wrong");
  PressEnter(dialog);
  ASSERT_TRUE(PumpUntil([&] { return !boxes.calls().empty(); }));
  EXPECT_EQ(boxes.calls()[0].text, L"Mot de passe refus\u00E9");
  EXPECT_EQ(boxes.calls()[0].caption, L"TELMIR");
  EXPECT_EQ(dialog.Loading(), nullptr);
  EXPECT_TRUE(dialog.LookupReply().IsEmpty());
  EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd()));
  dialog.DestroyWindow();
}

TEST_F(SignInDialog, ASaveBoxClickSavesWhatTheFieldsHoldAtOnce) {
  CLoginDlg dialog(0, 0, L"", L"");
  ASSERT_TRUE(dialog.Create(IDD_LOGIN));
  Type(dialog, IDC_LOGIN_EMAIL, L"op@example.com");
  Type(dialog, IDC_LOGIN_PASSWORD, L"secret");
  CWnd* box = dialog.GetDlgItem(IDC_SAVE_PASSWORD);
  // A click: press and release inside the box.
  box->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  box->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  const Saved saved = SavedRecord();
  ASSERT_EQ(saved.read, 1);
  EXPECT_EQ(saved.saveEmail, 0);
  EXPECT_EQ(saved.savePassword, 1);
  EXPECT_EQ(saved.email, L"");
  EXPECT_EQ(saved.password, L"secret");
  dialog.DestroyWindow();
}

TEST_F(SignInDialog, AnotherLanguageRestartsTheDialogTheSameOneChangesNothing) {
  struct Case {
    int choice;
    bool restart;
    const wchar_t* code;
  };
  for (const Case c : {Case{2, false, L"en"}, Case{0, true, L"kr"}}) {
    SCOPED_TRACE(c.choice);
    CLoginDlg dialog(0, 0, L"", L"");
    ASSERT_TRUE(dialog.Create(IDD_LOGIN));
    int shownSelection = -1;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
      for (HWND hwnd : orvo::ui::FindWindows(L"#32770", L"TELMIR")) {
        auto* languages = dynamic_cast<CLanguageSelectDlg*>(CWnd::FromHandle(hwnd));
        if (!languages) continue;
        auto* list = static_cast<CComboBox*>(languages->GetDlgItem(IDC_LANGUAGE_LIST));
        shownSelection = list->GetCurSel();
        list->SetCurSel(c.choice);
        languages->SendMessage(WM_COMMAND, IDOK);
      }
    });
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LANGUAGE, BN_CLICKED));
    EXPECT_EQ(shownSelection, 2);
    EXPECT_EQ(dialog.RestartRequested(), c.restart);
    EXPECT_EQ(app.m_strLanguageCode, c.code);
    dialog.DestroyWindow();
  }
  COrvoDeviceManagerApp next;
  next.InitPaths();
  ASSERT_EQ(next.ReadLanguage(), 1);
  EXPECT_EQ(next.m_strLanguageCode, L"kr");
}

}  // namespace
