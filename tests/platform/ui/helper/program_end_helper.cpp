// A program with running workers, for the tests of its end. It shows a
// window with a caption, starts three workers that keep writing to a static
// table and drawing text into the window until they are asked to stop, and
// waits in a message box, saying "ready" once the box is up. It reports the
// main window's WM_ENDSESSION ("end session"), the end of the message box
// ("box returned"), the window's destruction ("window destroyed") and each
// worker's end ("worker ended"). Should the table be destroyed while a
// worker still runs, it says "static destroyed under a running worker". The
// table is made after the program's loop function began, as the statics a
// program uses lazily are.
//
// The argument picks an end before the loop's:
//   exit          exit(1) on the UI thread where it would open the box, as
//                 the window system's library may;
//   exit-in-send  exit(1) on the UI thread inside the handler of a message a
//                 fourth worker sent it, once the box is up;
//   worker-exit   exit(7) on a fourth worker, once the box is up;
//   caption       a fourth worker sends the window a message whose handler
//                 changes the caption every millisecond ("captioning")
//                 until SIGUSR1 says the display is gone, then more often
//                 than the window system's library could buffer, and asks
//                 that library for a round trip to the server, as the
//                 window system's own code may.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <QGuiApplication>
#include <QTimer>

#include "platform/base/thread.h"
#include "platform/ui/app.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/wnd.h"

// Xlib's macros (KeyPress, None, Bool...) would break the headers above.
#include <X11/Xlib.h>

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

constexpr int kWorkers = 3;
constexpr UINT WM_APP_EXIT = WM_USER + 1;
constexpr UINT WM_APP_CAPTION = WM_USER + 2;
// Caption changes after the display is gone: Xlib, which buffers the
// captions while it holds the connection, has room for about 400.
constexpr int kCaptionsAfterTheCut = 1000;

std::atomic<int> g_running{0};
std::atomic<HWND> g_window{nullptr};
volatile sig_atomic_t g_displayCut = 0;

struct Table {
  ~Table() {
    if (g_running > 0) Say("static destroyed under a running worker");
  }
  std::mutex mutex;
  std::map<int, std::string> frames;
};
Table& Frames() {
  static Table table;
  return table;
}

UINT WriteFrames(LPVOID) {
  for (int n = 0; orvo::platform::ThreadAlive(); ++n) {
    const std::string frame = "frame " + std::to_string(n);
    {
      Table& table = Frames();
      std::lock_guard<std::mutex> lock(table.mutex);
      table.frames[n % 16] = frame;
    }
    {
      CClientDC dc(g_window.load());
      dc.TextOut(4, 4 + 12 * (n % 4), CString(frame.c_str()));
    }
    Sleep(2);
  }
  Say("worker ended");
  --g_running;
  return 0;
}

UINT SendToWindow(LPVOID message) {
  SendMessageW(g_window.load(), static_cast<UINT>(reinterpret_cast<uintptr_t>(message)), 0, 0);
  Say("worker ended");
  --g_running;
  return 0;
}

UINT ExitSeven(LPVOID) {
  std::exit(7);
}

void StartSender(UINT message) {
  ++g_running;
  AfxBeginThread(SendToWindow, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(message)));
}

void OnDisplayCut(int) { g_displayCut = 1; }

class MainWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENDSESSION && wParam) Say("end session");
    if (message == WM_DESTROY) Say("window destroyed");
    if (message == WM_APP_EXIT) std::exit(1);
    if (message == WM_APP_CAPTION) {
      ChangeCaptionUntilTheDisplayIsGone();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  // A caption that changes every millisecond, as a timer might change it.
  void ChangeCaptionUntilTheDisplayIsGone() {
    Say("captioning");
    int n = 0;
    for (; !g_displayCut; ++n) {
      SetWindowText(CString(("Program end " + std::to_string(n)).c_str()));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const int last = n + kCaptionsAfterTheCut; n < last; ++n)
      SetWindowText(CString(("Program end " + std::to_string(n)).c_str()));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    XSync(x11->display(), False);
  }
};

class ProgramEndApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    const CString mode(m_lpCmdLine);
    MainWindow window;
    window.CreateEx(0, L"OrvoEndHelper", L"Program end", WS_POPUP | WS_CAPTION, RECT{0, 0, 200, 100}, nullptr, 0);
    window.ShowWindow(SW_SHOW);
    m_pMainWnd = &window;
    g_window = window.GetSafeHwnd();
    Frames();
    for (int i = 0; i < kWorkers; ++i) {
      ++g_running;
      AfxBeginThread(WriteFrames, nullptr);
    }
    if (mode == L"exit") {
      Say("ready");
      std::exit(1);
    }
    if (mode == L"caption") {
      signal(SIGUSR1, &OnDisplayCut);
      StartSender(WM_APP_CAPTION);
    }
    // Ready once the box is up and its loop runs.
    QTimer::singleShot(0, [mode] {
      if (mode != L"caption") Say("ready");
      if (mode == L"exit-in-send") StartSender(WM_APP_EXIT);
      if (mode == L"worker-exit") AfxBeginThread(ExitSeven, nullptr);
    });
    MessageBoxW(window.GetSafeHwnd(), L"Running", L"Program end", MB_OK);
    Say("box returned");
    m_pMainWnd = nullptr;
    window.DestroyWindow();
    return FALSE;
  }
};

ProgramEndApp theApp;

}  // namespace

int main(int argc, char** argv) { return orvo::ui::RunApplication(argc, argv); }
