// Folders and files by path: the user's documents folder, one-level folder
// creation, attribute tests, deletion and unique temporary files. Paths are
// wide texts; on disk they are UTF-8.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr int MAX_PATH = 260;

// The user's documents folder.
constexpr int CSIDL_PERSONAL = 5;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Writes the folder into `path` (MAX_PATH characters). CSIDL_PERSONAL is
// the desktop's documents folder: XDG_DOCUMENTS_DIR of the user's
// user-dirs.dirs, else "$HOME/Documents". Other folders: E_INVALIDARG.
// Window, token and flags are accepted without effect.
HRESULT SHGetFolderPathW(HWND owner, int folder, void* token, DWORD flags, LPWSTR path);

// Creates one folder level; FALSE (GetLastError: ERROR_ALREADY_EXISTS,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED) when it cannot.
BOOL CreateDirectoryW(LPCWSTR path, void* security);
// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL for what exists at the
// path (links followed); INVALID_FILE_ATTRIBUTES when nothing does.
DWORD GetFileAttributesW(LPCWSTR path);
// Removes a file (never a folder).
BOOL DeleteFileW(LPCWSTR path);
// Creates a new empty file "<folder>/<prefix>XXXXXX.tmp" with a unique name
// and writes its path into `out` (MAX_PATH characters). `unique` must be 0
// (the name is always chosen here). Returns non-zero on success.
UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out);

namespace orvo::platform {
// Replaces the documents folder (null restores the desktop's).
void SetDocumentsFolderForTesting(const wchar_t* path);
}  // namespace orvo::platform
