#include "player/controls/save_folders.h"

#include <filesystem>
#include <system_error>

#include "platform/base/diagnostics.h"
#include "platform/base/resources.h"
#include "platform/base/textconv.h"
#include "platform/sys/files.h"

namespace {

// A fresh account here may have no documents folder yet (where the desktop
// always has one), and a snapshot must not be lost for that: the folder is
// made with its missing parents. A path through a file stays an error.
void MakeDocumentsFolder(const wchar_t* documents) {
  if (GetFileAttributesW(documents) != INVALID_FILE_ATTRIBUTES) return;
  std::error_code error;
  std::filesystem::create_directories(orvo::platform::WideToNarrow(documents), error);
}

}  // namespace

CString EnsureDocumentsSubfolder(const CString& name) {
  wchar_t documents[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Save folder",
                             L"The documents folder is not known; nothing is saved.");
    return CString();
  }
  MakeDocumentsFolder(documents);
  CString path;
  path.Format(L"%s/%s", documents, name.GetString());
  const DWORD attributes = GetFileAttributesW(path.GetString());
  if (attributes == FILE_ATTRIBUTE_DIRECTORY) return path;
  if (attributes != INVALID_FILE_ATTRIBUTES || !CreateDirectoryW(path.GetString(), nullptr)) {
    CString message;
    message.Format(L"Can not create directory \"%s\"", path.GetString());
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Save folder", message.GetString());
    return CString();
  }
  return path;
}

CString EnsureDocumentsSubfolderById(UINT stringId) {
  wchar_t name[MAX_PATH] = {};
  if (LoadStringW(AfxGetInstanceHandle(), stringId, name, MAX_PATH) == 0) return CString();
  return EnsureDocumentsSubfolder(CString(name));
}
