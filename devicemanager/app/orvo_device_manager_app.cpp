#include "devicemanager/app/orvo_device_manager_app.h"

#include "devicemanager/resources/devmgr_resources.h"
#include "devicemanager/windows/login_dlg.h"
#include "devicemanager/windows/orvo_device_manager_dlg.h"
#include "platform/base/resources.h"
#include "platform/ui/window/window_class.h"

COrvoDeviceManagerApp::COrvoDeviceManagerApp() : CWinAppEx(TRUE) { RegisterDeviceManagerResources(); }

// The sign-in dialog until it ends with the operator's devices, then the
// device list window.
BOOL COrvoDeviceManagerApp::InitInstance() {
  const INITCOMMONCONTROLSEX controls{8, 0xFF};
  InitCommonControlsEx(&controls);
  WNDCLASSW dialogClass{};
  if (GetClassInfoW(AfxGetInstanceHandle(), L"#32770", &dialogClass)) {
    dialogClass.lpszClassName = L"OrvoDeviceManager";
    AfxRegisterClass(&dialogClass);
  }
  InitPaths();
  ReloadSettings();
  m_strLanguageCode = L"jp";
  ReadLanguage();
  int saveEmail = 0;
  int savePassword = 0;
  CString email;
  CString password;
  CString lookupReply;
  ReadUserInfo(saveEmail, savePassword, email, password);
  for (;;) {
    LoadLanguageModule();
    // The values read at start-up, also after a change of language.
    CLoginDlg login(saveEmail, savePassword, email, password);
    if (login.DoModal() == IDOK) {
      lookupReply = login.LookupReply();
      break;
    }
    if (!login.RestartRequested()) return FALSE;
  }
  CWinAppEx::InitInstance();
  COrvoDeviceManagerDlg devices(m_strSettingsPath, m_strProgramFolder);
  m_pMainWnd = &devices;
  if (devices.LoadDeviceList(lookupReply) != 0) {
    // The operator is signed in: the window opens only to say so and sign
    // out, rather than ending with the session open and no word.
    devices.SignOutAtOnce();
  }
  devices.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
