// The application object and the program's entry: the QApplication, the
// command line, InitInstance and the end of the UI loop.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/window/wnd.h"

class CCommandLineInfo {
 public:
  CString m_strFileName;
};

class CWinApp {
 public:
  explicit CWinApp(LPCWSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  void ParseCommandLine(CCommandLineInfo& info);

  CWnd* m_pMainWnd = nullptr;
  // The whole command line after the program name.
  LPCWSTR m_lpCmdLine;
  LPCWSTR m_pszAppName;

  // Sets the command line (the program's entry does this before
  // InitInstance; tests call it directly).
  void SetCommandLine(const CString& commandLine);

 private:
  CString commandLine_;
  CString appName_;
};

class CWinAppEx : public CWinApp {
 public:
  explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE) { (void)resourceSmartUpdate; }
};

CWinApp* AfxGetApp();

// Window classes: registration records the name and the class style;
// windows carry the class name they were created with. Only windows whose
// class has CS_DBLCLKS receive double-click messages.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;
struct WNDCLASSW {
  UINT style = 0;
  HINSTANCE hInstance = nullptr;
  LPCWSTR lpszClassName = nullptr;
};
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* info);
BOOL AfxRegisterClass(WNDCLASSW* info);

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* info);
BOOL AfxInitRichEdit2();
BOOL AfxSocketInit();

namespace orvo::ui {

// The program's command line: its arguments joined by single blanks, or
// standard input when the only argument is "-" (so that secrets on it do
// not show in the process list).
CString CommandLineFromArguments(int argc, char** argv);

// Creates the QApplication, runs the application object's InitInstance and
// ends the UI loop; returns the process's exit code.
int RunApplication(int argc, char** argv);

}  // namespace orvo::ui
