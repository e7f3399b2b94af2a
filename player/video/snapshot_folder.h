// What the live views share around a snapshot file: its name (the local
// time) and showing the folder it went to (the desktop's file manager)
// after each save. Tests replace the opener.
#pragma once

#include <ctime>
#include <functional>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

using FolderShower = std::function<void(const CString& folder)>;
void SetSnapshotFolderShower(FolderShower shower);
void ShowSnapshotFolder(const CString& folder);

// The local time (now, or `when`) as "YYYY-MM-DD hh-mm-ss", the name of a
// snapshot file.
CString SnapshotFileName();
CString SnapshotFileName(std::time_t when);

// How many snapshots of one second keep their own files.
constexpr int kMaxSnapshotNumber = 999;
// Makes "<folder>/<name>.<extension>" as a new, empty file, or, when that
// name is taken, "<name> (2).<extension>", "<name> (3)..." up to
// kMaxSnapshotNumber: a file that is there is never replaced, and a link
// is never followed. Empty (with a line) when no file could be made.
CString NewSnapshotFile(const CString& folder, const CString& name, const wchar_t* extension);

// Saves a snapshot named by the local time with `extension` ("bmp" or
// "jpg"); `write(path)` writes the whole file and says whether it could.
// In a protected-mode process the user picks the destination through the
// save service (default name "<name>.<extension>", cancel saves nothing),
// the file is written to the service's temporary file and the save is
// completed, or cancelled when writing failed. Else the file goes into the
// snapshot folder under a name of its own (NewSnapshotFile: a snapshot of
// the same second as an earlier one takes " (2)"...), and the folder is
// then shown; a failed write leaves no file; without a folder nothing is
// saved. Failures leave a line on the debug output.
void SaveSnapshotFile(HWND owner, const wchar_t* extension, const std::function<bool(const CString& path)>& write);
