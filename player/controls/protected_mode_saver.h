// One save through the protected-mode save service: the user picks the
// destination in the service's dialog, the player writes a temporary file
// in a folder the service names, and the service copies it over.
#pragma once

#include "platform/base/cstring.h"
#include "player/controls/protected_mode_service.h"

class ProtectedModeSaver {
 public:
  ProtectedModeSaver();

  // 1 when the user chose a destination, -1 for anything else.
  int ShowSaveDialogBmp(HWND owner, LPCWSTR initialName);
  int ShowSaveDialogJpeg(HWND owner, LPCWSTR initialName);
  int ShowSaveDialogAvi(HWND owner, LPCWSTR initialName);
  // A new empty file in the service's writable folder, also kept as the
  // temporary path; empty when there is none.
  CString CreateTempFile();
  // Hands the temporary file to the service, then deletes it. Returns 0.
  int CommitFile();
  // Cancels the pending save (writing the temporary file failed), then
  // deletes the file. Returns 0.
  int CancelFile();
  // Ends a clip export: a negative result cancels the pending save, any
  // other hands "<temporary path>.avi" over; both files are deleted.
  // Returns 0.
  int CommitAviFile(HRESULT result);

  const wchar_t* TempPath() const { return tempPath_; }

 private:
  int ShowSaveDialog(HWND owner, LPCWSTR initialName, LPCWSTR filter, LPCWSTR extension);

  HANDLE saveState_ = nullptr;
  wchar_t tempPath_[MAX_PATH];
};
