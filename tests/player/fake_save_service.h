// The protected-mode save service of the player's tests: it records what
// it is asked and answers as told.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/files.h"
#include "player/controls/protected_mode_service.h"

namespace orvo::test {

// A save service that records what it is asked and answers as told.
struct FakeSaveService {
  // Reached by the static functions that ProtectedModeService points to, so only one fake can be
  // live at a time.
  static inline FakeSaveService* current = nullptr;
  BOOL isProtected = TRUE;
  HRESULT dialogResult = S_OK;
  std::wstring folder;
  std::vector<std::wstring> calls;
  std::vector<std::wstring> filesSeenAtSave;

  static HRESULT IsProtected(BOOL* flag) {
    current->calls.push_back(L"protected?");
    *flag = current->isProtected;
    return S_OK;
  }
  // Logs its arguments and hands back the fake itself as the dialog state, which Save and Cancel
  // check.
  static HRESULT Dialog(HWND, LPCWSTR name, LPCWSTR, LPCWSTR filter, LPCWSTR extension, DWORD index, DWORD flags,
                        std::wstring*, HANDLE* state) {
    current->calls.push_back(L"dialog " + std::wstring(name) + L" " + filter + L" " + extension + L" " +
                             std::to_wstring(index) + L" " + std::to_wstring(flags));
    *state = current;
    return current->dialogResult;
  }
  // An empty folder makes the lookup fail with E_FAIL.
  static HRESULT Folder(std::wstring* out) {
    if (current->folder.empty()) return E_FAIL;
    *out = current->folder;
    return S_OK;
  }
  static HRESULT Save(HANDLE state, LPCWSTR path) {
    current->calls.push_back(std::wstring(state == current ? L"save " : L"save? ") + path);
    // "present" only when the file's attributes are exactly FILE_ATTRIBUTE_NORMAL; any other
    // attribute, or no file, logs "absent".
    current->filesSeenAtSave.push_back(GetFileAttributesW(path) == FILE_ATTRIBUTE_NORMAL ? L"present" : L"absent");
    return S_OK;
  }
  static HRESULT Cancel(HANDLE state) {
    current->calls.push_back(state == current ? L"cancel" : L"cancel?");
    return S_OK;
  }
  const ProtectedModeService service{&IsProtected, &Dialog, &Folder, &Save, &Cancel};

  FakeSaveService() {
    current = this;
    orvo::player::SetProtectedModeServiceForTesting(&service);
  }
  // The service is removed before `current` is cleared, so no call reaches a null pointer.
  ~FakeSaveService() {
    orvo::player::SetProtectedModeServiceForTesting(nullptr);
    current = nullptr;
  }
};

}  // namespace orvo::test
