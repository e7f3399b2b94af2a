// The browser's protected-mode save service, bound at run time. This
// platform has no such service, so every call answers E_NOTIMPL and the
// process is never protected; a test installs a fake service to drive the
// protected path.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/sys/files.h"

using HANDLE = void*;

// OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING.
constexpr DWORD kProtectedSaveDialogFlags = 0x800806;

struct ProtectedModeService {
  HRESULT (*isProtectedModeProcess)(BOOL* isProtected);
  // S_OK when the user chose a destination; `state` names the pending save.
  HRESULT (*showSaveFileDialog)
  (HWND owner, LPCWSTR initialName, LPCWSTR initialFolder, LPCWSTR filter, LPCWSTR defaultExtension, DWORD filterIndex,
   DWORD flags, std::wstring* chosenPath, HANDLE* state);
  // A folder the process may write its temporary files to.
  HRESULT (*getWriteableFolderPath)(std::wstring* folder);
  HRESULT (*saveFile)(HANDLE state, LPCWSTR path);
  HRESULT (*cancelSaveFile)(HANDLE state);
};

namespace orvo::player {
// Installs a service (null: none, the platform's state). Also forgets the
// kept answer of IEIsProtectedModeProcess.
void SetProtectedModeServiceForTesting(const ProtectedModeService* service);
}  // namespace orvo::player

// The first answer that succeeded or found the service missing is kept and
// given again for the rest of the run. `isProtected` is set to 0 first.
HRESULT IEIsProtectedModeProcess(BOOL* isProtected);
HRESULT IEShowSaveFileDialog(HWND owner, LPCWSTR initialName, LPCWSTR initialFolder, LPCWSTR filter,
                             LPCWSTR defaultExtension, DWORD filterIndex, DWORD flags, std::wstring* chosenPath,
                             HANDLE* state);
HRESULT IEGetWriteableFolderPath(std::wstring* folder);
HRESULT IESaveFile(HANDLE state, LPCWSTR path);
HRESULT IECancelSaveFile(HANDLE state);

// The process's integrity level: 1 low, 2 medium, 3 high and above; -1 when
// the level cannot be read. Processes here carry no integrity level, so the
// answer is -1, as on a system without integrity levels.
int GetProcessIntegrityLevel();
