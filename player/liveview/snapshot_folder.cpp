#include "player/liveview/snapshot_folder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/debug_output.h"

extern char** environ;

namespace {
std::mutex showerLock;
FolderShower shower;
}  // namespace

void SetSnapshotFolderShower(FolderShower next) {
  std::lock_guard lock(showerLock);
  shower = std::move(next);
}

void ShowSnapshotFolder(const CString& folder) {
  {
    std::lock_guard lock(showerLock);
    if (shower) {
      shower(folder);
      return;
    }
  }
  // The folder goes to the opener as one argument, never through a shell.
  const std::string path = CStringA(folder).GetString();
  char opener[] = "xdg-open";
  char* argv[] = {opener, const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
    OutputDebugStringW(L"Live view: the snapshot folder cannot be shown\n");
    return;
  }
  // Reaped on a helper so the window thread never waits for the opener.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

CString SnapshotFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  CString name;
  name.Format(L"%04d-%02d-%02d %02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
              t.tm_sec);
  return name;
}
