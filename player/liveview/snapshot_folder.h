// What the live views share around a snapshot file: its name (the local
// time) and showing the folder it went to (the desktop's file manager)
// after each save. Tests replace the opener.
#pragma once

#include <functional>

#include "platform/base/cstring.h"

using FolderShower = std::function<void(const CString& folder)>;
void SetSnapshotFolderShower(FolderShower shower);
void ShowSnapshotFolder(const CString& folder);

// The local time as "YYYY-MM-DD hh-mm-ss", the name of a snapshot file.
CString SnapshotFileName();
