/*
 * Asks the windows that match a class name or a title to close, sending one WM_CLOSE at a time and
 * searching again after each. Each window, keyed by its endpoint, is asked at most tries times,
 * with a time-out so a hung window cannot block. When every remaining window has used up its
 * tries, those windows are counted, logged and returned.
 */
#include "devicemanager/close_players.h"

#include <map>
#include <string>

#include "devicemanager/env_settings.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/messages.h"

int CloseWindowsOf(LPCWSTR className, LPCWSTR title, UINT timeoutMs, int tries) {
  std::map<std::string, int> asked;
  for (;;) {
    const auto windows = orvo::ipc::FindWindows(className, title);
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
        orvo::devmgr::DeviceManagerTrace(line);
      }
      return givenUp;
    }
    ++asked[next->endpoint];
    DWORD_PTR result = 0;
    orvo::ipc::SendMessageTimeoutW(*next, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result);
  }
}

void CloseRunningPlayers() {
  CloseWindowsOf(L"KPX_CCTV", nullptr);
  CloseWindowsOf(nullptr, L"RIZ Ezizad");
}
