/*
 * Runs a protected-mode save in a fixed order. A save dialog first records the chosen destination
 * in saveState_, then CreateTempFile makes a temporary file in the writable folder. Finally a
 * commit passes tempPath_ to IESaveFile, or a cancel calls IECancelSaveFile. Both later calls
 * depend on saveState_ and tempPath_ from the earlier ones.
 */
#include "player/controls/protected_mode_saver.h"

#include "platform/base/textconv.h"

ProtectedModeSaver::ProtectedModeSaver() { tempPath_[0] = L'\0'; }

int ProtectedModeSaver::ShowSaveDialog(HWND owner, LPCWSTR initialName, LPCWSTR filter, LPCWSTR extension) {
  std::wstring chosen;
  const HRESULT result = IEShowSaveFileDialog(owner, initialName, nullptr, filter, extension, 1,
                                              kProtectedSaveDialogFlags, &chosen, &saveState_);
  // Any result other than S_OK gives -1.
  return result == S_OK ? 1 : -1;
}

int ProtectedModeSaver::ShowSaveDialogBmp(HWND owner, LPCWSTR initialName) {
  return ShowSaveDialog(owner, initialName, L"Windows BMP Files|*.bmp|All files|*.*|", L"bmp");
}

int ProtectedModeSaver::ShowSaveDialogJpeg(HWND owner, LPCWSTR initialName) {
  return ShowSaveDialog(owner, initialName, L"JPEG (*.jpg;*.jpeg)|*.jpg|All files|*.*|", L"jpg");
}

int ProtectedModeSaver::ShowSaveDialogAvi(HWND owner, LPCWSTR initialName) {
  return ShowSaveDialog(owner, initialName, L"Windows Video Files(avi)|*.avi|All files|*.*|", L"avi");
}

CString ProtectedModeSaver::CreateTempFile() {
  std::wstring folder;
  if (FAILED(IEGetWriteableFolderPath(&folder))) return CString();
  // On failure the name is cleared so later calls do not use an earlier file's path.
  if (!GetTempFileNameW(folder.c_str(), L"tmp", 0, tempPath_)) {
    tempPath_[0] = L'\0';
    return CString();
  }
  return CString(tempPath_);
}

int ProtectedModeSaver::CommitFile() {
  IESaveFile(saveState_, tempPath_);
  DeleteFileW(tempPath_);
  return 0;
}

int ProtectedModeSaver::CancelFile() {
  IECancelSaveFile(saveState_);
  DeleteFileW(tempPath_);
  return 0;
}

// The video is expected at the temporary name plus ".avi". A failed result cancels the save, and
// both files are deleted either way.
int ProtectedModeSaver::CommitAviFile(HRESULT result) {
  wchar_t videoPath[MAX_PATH];
  orvo::platform::CopyWide(videoPath, MAX_PATH, std::wstring(tempPath_) + L".avi");
  if (FAILED(result))
    IECancelSaveFile(saveState_);
  else
    IESaveFile(saveState_, videoPath);
  DeleteFileW(videoPath);
  DeleteFileW(tempPath_);
  return 0;
}
