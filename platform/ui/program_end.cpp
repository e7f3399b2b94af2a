#include "platform/ui/internal/program_end.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/ui/app.h"
#include "platform/ui/internal/display_loss.h"
#include "platform/ui/window/message_loop.h"
#include "platform/ui/window/messages.h"

namespace orvo::ui {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long an exit() before the end of the loop waits for the workers.
constexpr DWORD kExitWaitMs = 5000;

int g_signalPipe[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;
bool g_closing = false;
std::atomic<bool> g_loopEnded{false};
std::atomic<bool> g_workersStopped{false};
std::atomic<bool> g_endsFirst{false};

void Trace(const std::string& text, orvo::platform::DiagLevel level = orvo::platform::DiagLevel::kInfo) {
  orvo::platform::DiagLine(level, L"Program end", orvo::platform::NarrowToWide(text));
}

// Async-signal-safe: one byte into the pipe, read on the UI thread.
void OnSignal(int signo) {
  const int saved = errno;
  const char byte = static_cast<char>(signo);
  (void)!write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

// The main window hears that the program ends now.
void TellMainWindow() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  if (main && main->GetSafeHwnd()) SendMessageW(main->GetSafeHwnd(), WM_ENDSESSION, TRUE, 0);
}

// The close path of every end that does not come through the program's own
// windows: the main window hears that the program ends now, then every loop
// of this thread returns (the dialogs' and message boxes' too) and a loop
// begun from here on returns at once.
void CloseProgram(const std::string& why) {
  if (g_closing) return;
  g_closing = true;
  Trace(why + ": the program closes");
  TellMainWindow();
  QCoreApplication::exit(0);
}

void CloseOnSignal() {
  char received[16];
  const ssize_t n = read(g_signalPipe[0], received, sizeof received);
  if (n <= 0) return;
  CloseProgram("Signal " + std::to_string(static_cast<int>(received[0])));
}

void CloseOnLostDisplay() { CloseProgram("The display is gone"); }

// exit() before the end of the loop, which the close path did not see
// coming: no window is told (an exit handler runs no window or network
// code); the workers are asked to stop and waited for, once. A worker that
// called exit() does not wait for itself; a send the UI thread was serving
// when it called exit() is released, as its handler never goes on.
void StopWorkersBeforeExit() {
  if (g_loopEnded || g_workersStopped.exchange(true)) return;
  Trace("The program is ending through exit() before its loop ended: its workers are stopped first");
  EndUiLoop();
  if (!orvo::platform::WaitForAllThreads(kExitWaitMs)) {
    Trace("Threads still running " + std::to_string(kExitWaitMs) + " ms after exit(); ending anyway",
          orvo::platform::DiagLevel::kWarning);
  }
}

// The process then ends with exit()'s status, without destroying a static
// (the UI thread may still be drawing with them when another thread
// called exit()).
void OnExit(int status, void*) {
  if (g_loopEnded) return;
  StopWorkersBeforeExit();
  std::fflush(nullptr);
  _exit(status);
}

// exit() destroys the calling thread's thread_local objects before it runs
// any exit handler: the UI thread's guard and every worker's watch get
// there first. The end's handler registered now runs before every handler
// registered earlier (statics first used after start-up, the libraries'
// own teardown), with exit()'s status.
void EndFirstOnExit() {
  if (g_loopEnded || g_endsFirst.exchange(true)) return;
  if (on_exit(&OnExit, nullptr) != 0) StopWorkersBeforeExit();
}

struct UiThreadExitGuard {
  ~UiThreadExitGuard() { EndFirstOnExit(); }
};

void GuardUiThreadExit() {
  thread_local UiThreadExitGuard guard;
  (void)guard;
}

}  // namespace

void BeginProgramEndHandling() {
  // exit() on the UI thread or a worker the layer started ends first; on
  // any other thread the end still comes, after the handlers registered
  // later.
  on_exit(&OnExit, nullptr);
  GuardUiThreadExit();
  orvo::platform::SetWorkerExitHook(&EndFirstOnExit);
  WatchDisplayConnection(&CloseOnLostDisplay);
  if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    Trace("No pipe for signals: SIGTERM, SIGINT and SIGHUP end the program at once",
          orvo::platform::DiagLevel::kWarning);
    return;
  }
  g_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(g_notifier, &QSocketNotifier::activated, [] { CloseOnSignal(); });
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signo : kEndSignals) sigaction(signo, &action, nullptr);
}

bool ProgramClosing() { return g_closing; }

void EndProgramEndHandling() {
  g_loopEnded = true;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signo : kEndSignals) sigaction(signo, &action, nullptr);
  delete g_notifier;
  g_notifier = nullptr;
}

}  // namespace orvo::ui
