/*
 * Registers the application object and runs the program's entry. Constructing a CWinApp makes it
 * the object AfxGetApp returns. RunApplication builds the command line before QApplication sees
 * the arguments, gives it to that object, and then runs InitInstance, the Qt event loop and
 * ExitInstance in that order. Afterwards it ends the UI loop and waits for worker threads.
 * ParseCommandLine copies the whole command line into m_strFileName, and the common-control,
 * rich-edit and socket initialisers only report success.
 */
#include "platform/ui/app.h"

#include <QApplication>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/ui/internal/program_end.h"
#include "platform/ui/internal/screen_colormap.h"
#include "platform/ui/window/message_loop.h"

namespace {
CWinApp* g_app = nullptr;
}  // namespace

// Both pointers start at an empty literal, so neither is ever null, even without a name or a
// command line.
CWinApp::CWinApp(LPCWSTR appName) : m_lpCmdLine(L""), m_pszAppName(L"") {
  // The most recently constructed object wins. The destructor clears g_app only while it still
  // points at that object.
  g_app = this;
  if (appName) {
    appName_ = appName;
    m_pszAppName = appName_;
  }
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
void CWinApp::ParseCommandLine(CCommandLineInfo& info) { info.m_strFileName = commandLine_; }

void CWinApp::SetCommandLine(const CString& commandLine) {
  commandLine_ = commandLine;
  m_lpCmdLine = commandLine_;
}

CWinApp* AfxGetApp() { return g_app; }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* info) { return info ? TRUE : FALSE; }
BOOL AfxInitRichEdit2() { return TRUE; }
BOOL AfxSocketInit() { return TRUE; }

namespace orvo::ui {

CString CommandLineFromArguments(int argc, char** argv) {
  // The entire standard input is read until it ends. Trailing line ends are then stripped, so
  // "open x\r\n" becomes "open x".
  if (argc == 2 && std::string(argv[1]) == "-") {
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    while (!input.empty() && (input.back() == '\n' || input.back() == '\r')) input.pop_back();
    return CString(input.c_str());
  }
  // Arguments are joined with single blanks, so argument boundaries are lost: {"a", "b c"} becomes
  // "a b c".
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return CString(joined.c_str());
}

int RunApplication(int argc, char** argv) {
  // This is built before QApplication runs, because QApplication takes argc and argv by reference
  // and can remove arguments it recognises as its own.
  const CString commandLine = CommandLineFromArguments(argc, argv);
  QApplication qtApp(argc, argv);
  // Closing windows does not end the loop; only an explicit quit does.
  QApplication::setQuitOnLastWindowClosed(false);
  UseScreenColormapForWindows();
  InitializeUiThread();
  BeginProgramEndHandling();
  CWinApp* app = AfxGetApp();
  int code = 0;
  if (app) {
    app->SetCommandLine(commandLine);
    // A program that keeps running after InitInstance runs the loop, unless
    // a signal closed it meanwhile.
    if (app->InitInstance() && !ProgramClosing()) code = QApplication::exec();
    // ExitInstance runs even when InitInstance failed. A nonzero result from it replaces the
    // loop's exit code.
    if (const int exitCode = app->ExitInstance()) code = exitCode;
  }
  EndUiLoop();
  // Every worker was asked to stop; none may outlive the program's statics.
  constexpr DWORD kExitWaitMs = 5000;
  // The wait lasts at most 5000 ms; on timeout the program logs a warning and still ends.
  if (!orvo::platform::WaitForAllThreads(kExitWaitMs)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Program end",
                             L"Threads still running 5000 ms after the end of the program's loop; leaving anyway\n");
  }
  EndProgramEndHandling();
  return code;
}

}  // namespace orvo::ui
