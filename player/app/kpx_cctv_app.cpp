/*
 * Starts the player. Construction registers its resources; InitInstance then sets up the common
 * controls and the window class, reads paths and the language, and stops if the command line is
 * empty. It then starts sockets and rich edit, fills the main dialog's camera list from the
 * command line and runs the dialog modally. The return of FALSE ends the application once that
 * dialog closes.
 */
#include "player/app/kpx_cctv_app.h"

#include "common/language_string_ids.h"
#include "platform/base/resources.h"
#include "platform/sys/module.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/window_class.h"
#include "player/app/kpx_cctv_dlg.h"
#include "player/core/camera_command_line.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"

CKPX_CCTVApp::CKPX_CCTVApp() : CWinAppEx(TRUE) { RegisterPlayerResources(); }

BOOL CKPX_CCTVApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, 0xFF};
  InitCommonControlsEx(&controls);

  // The main window's class is a copy of the standard dialog class, so the
  // device manager can find running players by it.
  WNDCLASSW dialogClass{};
  if (GetClassInfoW(AfxGetInstanceHandle(), L"#32770", &dialogClass)) {
    dialogClass.lpszClassName = L"KPX_CCTV";
    AfxRegisterClass(&dialogClass);
  }

  InitPaths();
  m_strLanguageCode = L"jp";
  ReadLanguage();

  CCommandLineInfo commandLineInfo;
  ParseCommandLine(commandLineInfo);

  // With no command line, a notice from the language module is shown and the player stops before
  // sockets or the dialog exist.
  if (CString(m_lpCmdLine).IsEmpty()) {
    CString title;
    title.LoadString(IDS_PRODUCT_NAME);
    CString notice;
    {
      LanguageModuleScope language;
      notice.LoadString(IDS_LANG_NOT_STARTED_PROPERLY);
    }
    MessageBoxW(nullptr, notice, title, MB_OK);
    return FALSE;
  }

  CWinAppEx::InitInstance();
  if (!AfxSocketInit()) {
    AfxMessageBox(IDS_SOCKETS_FAILED, MB_OK);
    return FALSE;
  }
  AfxInitRichEdit2();

  CKPX_CCTVDlg dialog;
  m_pMainWnd = &dialog;
  const CString commandLine(m_lpCmdLine);
  // When ParsePlayerCommandLine returns false, the same text is read as camera lines and appended
  // through the dialog's CameraListBuilder side.
  if (!ParsePlayerCommandLine(commandLine, &dialog, &m_strLanguageCode)) {
    ParsePlayerCameraLines(commandLine, &dialog);
  }
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
