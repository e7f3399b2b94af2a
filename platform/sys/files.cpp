/*
 * Maps file calls written against the Windows interface onto POSIX calls: every wide path is
 * narrowed to UTF-8 before the system call, and errno values are folded into three error codes.
 * SHGetFolderPathW reads a test override under a mutex first, then the documents line of
 * user-dirs.dirs, then "$HOME/Documents". GetTempFileNameW creates the file itself and returns
 * only its name.
 */
#include "platform/sys/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/base/mutex.h"
#include "platform/base/textconv.h"

namespace {

orvo::platform::Mutex g_mutex;
// Written only by SetDocumentsFolderForTesting; an empty value means there is no override.
std::wstring g_documentsOverride GUARDED_BY(g_mutex);

std::string Narrow(LPCWSTR text) { return orvo::platform::WideToNarrow(text ? text : L""); }

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives "/", so the fallback becomes "//Documents".
  return home && *home ? home : "/";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs; empty when the
// file or the line is missing.
std::string XdgDocumentsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME is used only when it is set and non-empty; otherwise "$HOME/.config".
  const std::string dirs = (config && *config ? std::string(config) : HomeFolder() + "/.config") + "/user-dirs.dirs";
  std::ifstream in(dirs);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    // This is a prefix test, so a line with leading spaces or a comment mark is skipped.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With HOME=/home/u, "\"$HOME/Docs\"" loses its quotes and becomes "/home/u/Docs". Any other
    // variable stays unexpanded, so the value is not absolute and the next line is tried.
    if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

// EEXIST, ENOENT and ENOTDIR have their own codes; every other errno is reported as access denied.
DWORD ErrorOf(int error) {
  switch (error) {
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, void*, DWORD, LPWSTR path) {
  if (!path || folder != CSIDL_PERSONAL) return E_INVALIDARG;
  std::wstring result;
  {
    orvo::platform::MutexLock lock(g_mutex);
    result = g_documentsOverride;
  }
  if (result.empty()) {
    std::string documents = XdgDocumentsFolder();
    if (documents.empty()) documents = HomeFolder() + "/Documents";
    result = orvo::platform::NarrowToWide(documents);
  }
  // The text and its terminator must fit in MAX_PATH: 259 characters fit, 260 give E_FAIL.
  if (result.size() >= static_cast<size_t>(MAX_PATH)) return E_FAIL;
  orvo::platform::CopyWide(path, MAX_PATH, result);
  return S_OK;
}

BOOL CreateDirectoryW(LPCWSTR path, void*) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Only the last level is created, so a missing parent gives ENOENT and then
  // ERROR_PATH_NOT_FOUND.
  if (mkdir(Narrow(path).c_str(), 0777) != 0) {
    SetLastError(ErrorOf(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  struct stat status {};
  if (!path || stat(Narrow(path).c_str(), &status) != 0) return INVALID_FILE_ATTRIBUTES;
  // Anything that is not a directory, such as a device or a socket, counts as normal.
  return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL DeleteFileW(LPCWSTR path) {
  // Folders and missing paths return FALSE here without calling unlink.
  if (GetFileAttributesW(path) != FILE_ATTRIBUTE_NORMAL) return FALSE;
  return unlink(Narrow(path).c_str()) == 0 ? TRUE : FALSE;
}

UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out) {
  if (!folder || !out || unique != 0) return 0;
  std::string pattern = Narrow(folder) + "/" + Narrow(prefix) + "XXXXXX.tmp";
  // The suffix length 4 keeps ".tmp", so only the six X before it are replaced.
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) return 0;
  close(fd);
  const std::wstring path = orvo::platform::NarrowToWide(pattern);
  // The file was already created, so it is removed when its name cannot be returned.
  if (path.size() >= static_cast<size_t>(MAX_PATH)) {
    unlink(pattern.c_str());
    return 0;
  }
  orvo::platform::CopyWide(out, MAX_PATH, path);
  return 1;
}

namespace orvo::platform {
void SetDocumentsFolderForTesting(const wchar_t* path) {
  orvo::platform::MutexLock lock(g_mutex);
  g_documentsOverride = path ? path : L"";
}
}  // namespace orvo::platform
