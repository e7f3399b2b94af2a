#include "devicemanager/programs/close_players.h"

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devicemanager/storage/env_settings.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/window/messages.h"

namespace {

// A window that took WM_CLOSE may need a moment before it is gone (a player
// stops its cameras first). It is asked again only when it is still there
// after `timeoutMs`, so a closing window is not counted as one that refuses.
bool GoneWithin(const std::string& endpoint, LPCWSTR className, LPCWSTR title, UINT timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    bool listed = false;
    for (const auto& w : orvo::ipc::FindWindows(className, title)) listed = listed || w.endpoint == endpoint;
    if (!listed) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

int CloseWindowsOf(LPCWSTR className, LPCWSTR title, UINT timeoutMs, int tries) {
  std::map<std::string, int> asked;
  // Windows of processes that do not run (stopped) cannot answer a close,
  // nor say what they are; each is left a close for this class and title,
  // which it takes when its process goes on.
  std::set<std::string> leftAClose;
  for (;;) {
    std::vector<orvo::ipc::RemoteWindow> silent;
    const auto windows = orvo::ipc::FindWindows(className, title, &silent);
    for (const auto& w : silent) {
      if (leftAClose.count(w.endpoint)) continue;
      if (orvo::ipc::PostCloseIfMatches(w, className, title, timeoutMs)) {
        leftAClose.insert(w.endpoint);
      } else {
        orvo::devmgr::DeviceManagerWarning(L"a window that does not answer could not be left a close");
      }
    }
    const orvo::ipc::RemoteWindow* next = nullptr;
    for (const auto& w : windows) {
      if (asked[w.endpoint] < tries) {
        next = &w;
        break;
      }
    }
    if (!next) {
      int givenUp = 0;
      for (const auto& w : windows) givenUp += asked[w.endpoint] >= tries;
      if (givenUp > 0) {
        CString line;
        line.Format(L"%d window(s) did not close and were given up", givenUp);
        orvo::devmgr::DeviceManagerWarning(line);
      }
      int stillSilent = 0;
      for (const auto& w : silent) stillSilent += leftAClose.count(w.endpoint) > 0;
      if (stillSilent > 0) {
        CString line;
        line.Format(L"%d window(s) did not answer (a stopped program?); each was left a close for when it goes on",
                    stillSilent);
        orvo::devmgr::DeviceManagerWarning(line);
      }
      return givenUp + stillSilent;
    }
    ++asked[next->endpoint];
    DWORD_PTR result = 0;
    const std::string endpoint = next->endpoint;
    if (orvo::ipc::SendMessageTimeoutW(*next, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result)) {
      GoneWithin(endpoint, className, title, timeoutMs);
    }
  }
}

void CloseRunningPlayers() {
  CloseWindowsOf(L"KPX_CCTV", nullptr);
  CloseWindowsOf(nullptr, L"RIZ Ezizad");
}
