// A program with running workers, for the tests of its end. It shows a
// window, starts three workers that keep writing to a static table until
// they are asked to stop and waits in a message box, saying "ready" once
// the box is up. It reports the main window's WM_ENDSESSION ("end
// session"), the end of the message box ("box returned"), the window's
// destruction ("window destroyed") and each worker's end ("worker ended").
// Should the table be destroyed while a worker still runs, it says "static
// destroyed under a running worker". The table is made after the program's
// loop function began, as the statics a program uses lazily are. With the
// argument "exit" the program calls exit(1) on its UI thread where it would
// open the box, as the window system's library may.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <QTimer>

#include "platform/base/thread.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/messages.h"

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

constexpr int kWorkers = 3;
std::atomic<int> g_running{0};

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
    {
      Table& table = Frames();
      std::lock_guard<std::mutex> lock(table.mutex);
      table.frames[n % 16] = "frame " + std::to_string(n);
    }
    Sleep(2);
  }
  Say("worker ended");
  --g_running;
  return 0;
}

class MainWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENDSESSION && wParam) Say("end session");
    if (message == WM_DESTROY) Say("window destroyed");
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ProgramEndApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    MainWindow window;
    window.CreateEx(0, L"OrvoEndHelper", L"Program end", WS_POPUP, RECT{0, 0, 200, 100}, nullptr, 0);
    window.ShowWindow(SW_SHOW);
    m_pMainWnd = &window;
    for (int i = 0; i < kWorkers; ++i) {
      ++g_running;
      AfxBeginThread(WriteFrames, nullptr);
    }
    Frames();
    if (CString(m_lpCmdLine) == L"exit") {
      Say("ready");
      std::exit(1);
    }
    // Ready once the box is up and its loop runs.
    QTimer::singleShot(0, [] { Say("ready"); });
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
