#include "player/video/snapshot_folder.h"

#include <ctime>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/sys/spawn.h"
#include "player/controls/protected_mode_saver.h"
#include "player/controls/save_folders.h"
#include "player/resources/resource.h"

namespace {
orvo::platform::Mutex showerLock;
FolderShower shower GUARDED_BY(showerLock);
}  // namespace

void SetSnapshotFolderShower(FolderShower next) {
  orvo::platform::MutexLock lock(showerLock);
  shower = std::move(next);
}

void ShowSnapshotFolder(const CString& folder) {
  {
    orvo::platform::MutexLock lock(showerLock);
    if (shower) {
      shower(folder);
      return;
    }
  }
  // The folder goes to the opener as one argument, never through a shell.
  if (orvo::sys::SpawnDetached({"xdg-open", CStringA(folder).GetString()}) < 0)
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Live view", L"the snapshot folder cannot be shown");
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

void SaveSnapshotFile(HWND owner, const wchar_t* extension, const std::function<bool(const CString& path)>& write) {
  const CString name = SnapshotFileName();
  BOOL isProtected = FALSE;
  IEIsProtectedModeProcess(&isProtected);
  if (isProtected) {
    ProtectedModeSaver saver;
    CString initial;
    initial.Format(L"%s.%s", name.GetString(), extension);
    const bool bmp = std::wstring(extension) == L"bmp";
    if ((bmp ? saver.ShowSaveDialogBmp(owner, initial) : saver.ShowSaveDialogJpeg(owner, initial)) != 1) return;
    const CString temp = saver.CreateTempFile();
    if (!temp.IsEmpty() && write(temp)) {
      saver.CommitFile();
    } else {
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Live view", L"the snapshot file cannot be written");
      saver.CancelFile();
    }
    return;
  }
  const CString folder = EnsureDocumentsSubfolderById(IDS_SNAPSHOT_FOLDER);
  if (folder.IsEmpty()) return;
  CString path;
  path.Format(L"%s/%s.%s", folder.GetString(), name.GetString(), extension);
  if (write(path))
    ShowSnapshotFolder(folder);
  else
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Live view", L"the snapshot file cannot be written");
}
