/*
 * Names snapshots by local time and saves them in one of two ways: it creates a unique empty file
 * in the snapshot folder, or, in a protected-mode process, it goes through the save service. The
 * folder is then shown. The folder shower is a replaceable callback guarded by a mutex; without
 * one, the desktop opener is spawned. SaveSnapshotFile calls write(path) once, after the
 * destination exists, and removes the file or cancels the save when write fails.
 */
#include "player/video/snapshot_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/base/textconv.h"
#include "platform/sys/spawn.h"
#include "player/controls/protected_mode_saver.h"
#include "player/controls/save_folders.h"
#include "player/resources/resource.h"

namespace {
orvo::platform::Mutex showerLock;
// Empty by default, which sends ShowSnapshotFolder to xdg-open.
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
      // The replacement runs while the lock is held, so a concurrent SetSnapshotFolderShower waits
      // until it returns.
      shower(folder);
      return;
    }
  }
  // The folder goes to the opener as one argument, never through a shell.
  if (orvo::sys::SpawnDetached({"xdg-open", CStringA(folder).GetString()}) < 0)
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Live view", L"the snapshot folder cannot be shown");
}

CString SnapshotFileName() { return SnapshotFileName(std::time(nullptr)); }

CString SnapshotFileName(std::time_t when) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
  localtime_r(&when, &t);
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
    // Any extension other than "bmp" gets the JPEG dialog.
    const bool bmp = std::wstring(extension) == L"bmp";
    // A result other than 1, such as a cancel, saves nothing and logs nothing.
    if ((bmp ? saver.ShowSaveDialogBmp(owner, initial) : saver.ShowSaveDialogJpeg(owner, initial)) != 1) return;
    const CString temp = saver.CreateTempFile();
    // An empty temporary path skips write and is cancelled like a failed write.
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
  const CString path = NewSnapshotFile(folder, name, extension);
  if (path.IsEmpty()) return;
  if (write(path)) {
    ShowSnapshotFolder(folder);
    return;
  }
  // The file is this snapshot's own: nothing of it stays.
  ::unlink(orvo::platform::WideToNarrow(path.GetString()).c_str());
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Live view", L"the snapshot file cannot be written");
}

CString NewSnapshotFile(const CString& folder, const CString& name, const wchar_t* extension) {
  // Example: with "a.jpg" and "a (2).jpg" already present, number 3 creates "a (3).jpg".
  for (int number = 1; number <= kMaxSnapshotNumber; ++number) {
    CString path;
    if (number == 1)
      path.Format(L"%s/%s.%s", folder.GetString(), name.GetString(), extension);
    else
      path.Format(L"%s/%s (%d).%s", folder.GetString(), name.GetString(), number, extension);
    const int descriptor = ::open(orvo::platform::WideToNarrow(path.GetString()).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
      ::close(descriptor);
      return path;
    }
    // Any error other than a taken name ends the search at once.
    if (errno != EEXIST) break;
  }
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Live view", L"the snapshot file cannot be created");
  return {};
}
