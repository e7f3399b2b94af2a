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
