/*
 * Forwards each IE* save call to whichever ProtectedModeService table is installed, answering
 * E_NOTIMPL when no table or no matching function is there. The installed table and the kept
 * protected-mode answer are file-level state. Installing a table through
 * SetProtectedModeServiceForTesting also clears the kept answer, so a test should install its
 * table before the first query.
 */
#include "player/controls/protected_mode_service.h"

namespace {

const ProtectedModeService* g_service = nullptr;

// Holds the first protected-mode answer worth keeping; known stays false until then, so the
// service is asked on each call.
struct KeptAnswer {
  bool known = false;
  HRESULT result = E_NOTIMPL;
  BOOL isProtected = FALSE;
};
KeptAnswer g_kept;

}  // namespace

namespace orvo::player {
void SetProtectedModeServiceForTesting(const ProtectedModeService* service) {
  g_service = service;
  g_kept = KeptAnswer{};
}
}  // namespace orvo::player

HRESULT IEIsProtectedModeProcess(BOOL* isProtected) {
  if (!isProtected) return E_INVALIDARG;
  *isProtected = FALSE;
  if (!g_kept.known) {
    if (!g_service || !g_service->isProtectedModeProcess) {
      g_kept = KeptAnswer{true, E_NOTIMPL, FALSE};
    } else {
      BOOL answer = FALSE;
      const HRESULT result = g_service->isProtectedModeProcess(&answer);
      // A failed query is returned but not kept, so the next call asks the service again; a
      // missing service is kept as E_NOTIMPL with FALSE.
      if (SUCCEEDED(result))
        g_kept = KeptAnswer{true, result, answer};
      else
        return result;
    }
  }
  *isProtected = g_kept.isProtected;
  return g_kept.result;
}

HRESULT IEShowSaveFileDialog(HWND owner, LPCWSTR initialName, LPCWSTR initialFolder, LPCWSTR filter,
                             LPCWSTR defaultExtension, DWORD filterIndex, DWORD flags, std::wstring* chosenPath,
                             HANDLE* state) {
  if (!g_service || !g_service->showSaveFileDialog) return E_NOTIMPL;
  return g_service->showSaveFileDialog(owner, initialName, initialFolder, filter, defaultExtension, filterIndex, flags,
                                       chosenPath, state);
}

HRESULT IEGetWriteableFolderPath(std::wstring* folder) {
  if (!g_service || !g_service->getWriteableFolderPath) return E_NOTIMPL;
  return g_service->getWriteableFolderPath(folder);
}

HRESULT IESaveFile(HANDLE state, LPCWSTR path) {
  if (!g_service || !g_service->saveFile) return E_NOTIMPL;
  return g_service->saveFile(state, path);
}

HRESULT IECancelSaveFile(HANDLE state) {
  if (!g_service || !g_service->cancelSaveFile) return E_NOTIMPL;
  return g_service->cancelSaveFile(state);
}

int GetProcessIntegrityLevel() { return -1; }
