// A second process for the window registry tests: publishes one window of
// the class given as its first argument, prints "ready", reports every
// WM_COPYDATA on standard output ("copydata <dwData> <bytes>") and ends on
// WM_CLOSE. With "hang" as its second argument it never answers WM_CLOSE,
// like a program whose UI is stuck; with "linger" its window stays for half
// a second after it answered WM_CLOSE, like a program winding down.
// "send <class>" instead finds that window, sends it one WM_COPYDATA and
// prints "sent <ok> <result>", or "not found".
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/textconv.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/window/messages.h"

namespace {

int SendTo(const char* className) {
  const auto window = orvo::ipc::FindWindowW(orvo::platform::NarrowToWide(className).c_str(), nullptr);
  if (!window) {
    std::printf("not found\n");
    return 0;
  }
  char text[] = "hello";
  COPYDATASTRUCT copy{7, sizeof text - 1, text};
  DWORD_PTR result = 0;
  const LRESULT sent = orvo::ipc::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                                     SMTO_ABORTIFHUNG, 3000, &result);
  std::printf("sent %d %lu\n", sent ? 1 : 0, static_cast<unsigned long>(result));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc > 2 && std::string(argv[1]) == "send") return SendTo(argv[2]);
  const bool hang = argc > 2 && std::string(argv[2]) == "hang";
  const bool linger = argc > 2 && std::string(argv[2]) == "linger";
  std::mutex mutex;
  std::condition_variable changed;
  bool closing = false;
  auto publication = orvo::ipc::Publish(orvo::platform::NarrowToWide(argv[1]), L"Peer window",
                                        [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message == WM_COPYDATA) {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      std::printf("copydata %lu %.*s\n", static_cast<unsigned long>(copy->dwData), static_cast<int>(copy->cbData),
                  static_cast<const char*>(copy->lpData));
      std::fflush(stdout);
      return 42;
    }
    std::unique_lock<std::mutex> lock(mutex);
    if (hang) {
      changed.wait(lock, [] { return false; });  // stuck until the test ends this process
    }
    closing = true;
    changed.notify_all();
    return 0;
  });
  if (!publication) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return closing; });
  lock.unlock();
  if (linger) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  publication.reset();
  return 0;
}
