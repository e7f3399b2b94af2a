#include "platform/ui/window/thread_rules.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvo::ui {

void ThreadRuleBroken(const char* what) {
  // Straight to standard error: a test's capture of diagnostic lines must
  // not swallow the reason the program stops.
  std::fprintf(stderr, "thread rule broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

void CheckWindowThread(const char* entry) {
  if (!kThreadChecks) return;
  auto* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) return;
  ThreadRuleBroken((std::string(entry) + " called from a thread other than the window thread").c_str());
}

}  // namespace orvo::ui
