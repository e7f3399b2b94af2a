// A program whose only worker is slow to stop: once it notices the end of
// the program's loop it still works for a while (200 ms of clean-up) before
// it ends. It says when it starts and ends its clean-up; the program says
// when its loop function has returned.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/base/thread.h"
#include "platform/ui/app.h"

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

UINT SlowToStop(LPVOID) {
  while (orvo::platform::ThreadAlive()) Sleep(10);
  Say("worker stopping");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the clean-up
  Say("worker ended");
  return 0;
}

class ExitWaitApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    AfxBeginThread(SlowToStop, nullptr);
    return FALSE;  // no loop: the program ends at once
  }
};

ExitWaitApp theApp;

}  // namespace

int main(int argc, char** argv) {
  const int code = orvo::ui::RunApplication(argc, argv);
  Say("program returned");
  return code;
}
