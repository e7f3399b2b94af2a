// Every text the device manager puts into a control fits the control, in
// English and in Korean: the sign-in dialog, the language choice, the
// loading popup with each of its texts, the device list and the device form
// of a device; and the windows' font reaches their lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "devicemanager/resources/resource.h"
#include "devicemanager/windows/language_select_dlg.h"
#include "devicemanager/windows/loading_bar_dlg.h"
#include "devicemanager/windows/login_dlg.h"
#include "devicemanager/windows/orvo_device_manager_dlg.h"
#include "devicemanager/windows/register_device_dlg.h"
#include "platform/base/textconv.h"
#include "platform/ui/gdi/font_handle.h"
#include "tests/devicemanager/loopback_listener.h"
#include "tests/devicemanager/screens_fixture.h"
#include "tests/support/text_fit.h"

namespace {

// The texts below `window` that do not fit.
void ExpectTextsFit(CWnd* window, const std::string& what) {
  ASSERT_NE(window, nullptr) << what;
  const orvo::test::TextFitReport report = orvo::test::CheckTextsFit(window->GetSafeHwnd());
  EXPECT_GT(report.measured, 0) << what;
  EXPECT_TRUE(report.misfits.empty()) << what << ":\n" << report.Describe();
}

class DeviceManagerTextsFit : public testing::TestWithParam<const wchar_t*>, public orvo::test::ScreensFixture {
 protected:
  DeviceManagerTextsFit() {
    program.AddModule("Korean.so", ORVO_BIN_DIR);
    app.m_strLanguageCode = GetParam();
    app.LoadLanguageModule();
    app.m_strSessionId = L"session-7";
  }
  std::string Language() const { return GetParam() == std::wstring(L"kr") ? "kr" : "en"; }
  // The device list of 17 devices.
  void OpenList(COrvoDeviceManagerDlg& window) {
    const std::string reply = orvo::test::LoopbackDeviceList(17, orvo::test::ClosedLoopbackPort());
    ASSERT_EQ(window.LoadDeviceList(CString(orvo::platform::NarrowToWide(reply))), 0);
    ASSERT_TRUE(window.Create(IDD_DEVICE_LIST));
  }
};

TEST_P(DeviceManagerTextsFit, EveryTextTheDeviceManagerShowsFitsItsControl) {
  CLoginDlg login(1, 1, L"operator.of.the.night@example.com", L"a-long-password");
  ASSERT_TRUE(login.Create(IDD_LOGIN));
  ExpectTextsFit(&login, "sign-in " + Language());
  SavePicture(login, ("sign_in_dialog_" + Language()).c_str());
  for (const CString& text : {app.m_texts.signingIn, app.m_texts.loading, app.m_texts.signingOut}) {
    LoadingPopup popup;
    popup.Show(&login, text);
    ExpectTextsFit(popup.get(), "loading popup " + Language());
    if (popup.get()) SavePicture(*popup.get(), ("loading_popup_" + Language()).c_str());
  }
  CLanguageSelectDlg languages(&login);
  ASSERT_TRUE(languages.Create(IDD_LANGUAGE_SELECT, &login));
  ExpectTextsFit(&languages, "language choice " + Language());
  SavePicture(languages, ("language_choice_" + Language()).c_str());
  languages.DestroyWindow();
  login.DestroyWindow();

  COrvoDeviceManagerDlg window(app.m_strSettingsPath, app.m_strProgramFolder);
  OpenList(window);
  ExpectTextsFit(&window, "device list " + Language());
  SavePicture(window, ("device_list_" + Language()).c_str());
  // The form of a device, as Modify opens it.
  window.List().SetCheck(0, TRUE);
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    CRegisterDeviceDlg* form = window.OpenDeviceForm();
    ExpectTextsFit(form, "device form " + Language());
    if (!form) return;
    SavePicture(*form, ("device_form_" + Language()).c_str());
    form->PostMessage(WM_COMMAND, IDCANCEL);
  });
  window.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MODIFY_DEVICE, BN_CLICKED), 0);
  window.DestroyWindow();
}

// The windows' font ("맑은 고딕" of 17 pixels, for Korean and English alike)
// is the one their device list and language list show.
TEST_P(DeviceManagerTextsFit, TheWindowsFontReachesTheDeviceListAndTheLanguageList) {
  const QFont font = orvo::gdi::MatchFont(17, 400, false, false, false, 2, L"\uB9D1\uC740 \uACE0\uB515");
  const auto showsFont = [&](QWidget* widget) {
    return widget && widget->font().family() == font.family() && widget->font().pixelSize() == font.pixelSize();
  };
  COrvoDeviceManagerDlg window(app.m_strSettingsPath, app.m_strProgramFolder);
  OpenList(window);
  EXPECT_TRUE(showsFont(window.List().widget()->findChild<QTreeWidget*>()));
  CLanguageSelectDlg languages(&window);
  ASSERT_TRUE(languages.Create(IDD_LANGUAGE_SELECT, &window));
  EXPECT_TRUE(showsFont(languages.GetDlgItem(IDC_LANGUAGE_LIST)->widget()->findChild<QComboBox*>()));
  languages.DestroyWindow();
  window.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Languages, DeviceManagerTextsFit, testing::Values(L"en", L"kr"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                           return std::wstring(info.param) == L"kr" ? std::string("Korean") : std::string("English");
                         });

}  // namespace
