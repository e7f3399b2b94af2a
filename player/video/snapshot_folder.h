// What the live views share around a snapshot file: its name (the local
// time) and showing the folder it went to (the desktop's file manager)
// after each save. Tests replace the opener.
#pragma once

#include <functional>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

using FolderShower = std::function<void(const CString& folder)>;
void SetSnapshotFolderShower(FolderShower shower);
void ShowSnapshotFolder(const CString& folder);

// The local time as "YYYY-MM-DD hh-mm-ss", the name of a snapshot file.
CString SnapshotFileName();

// Saves a snapshot named by the local time with `extension` ("bmp" or
// "jpg"); `write(path)` writes the whole file and says whether it could.
// In a protected-mode process the user picks the destination through the
// save service (default name "<name>.<extension>", cancel saves nothing),
// the file is written to the service's temporary file and the save is
// completed, or cancelled when writing failed. Else the file goes into the
// snapshot folder, which is then shown; without a folder nothing is saved.
// Failures leave a line on the debug output.
void SaveSnapshotFile(HWND owner, const wchar_t* extension, const std::function<bool(const CString& path)>& write);
