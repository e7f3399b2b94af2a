// Where a live view's snapshots go and how they are written. Small
// functions of the view's own until the player's shared folder and image
// helpers take their place.
#pragma once

#include <functional>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// The snapshot folder: the string 5 of the program's resources below the
// user's documents folder ($HOME/Documents), made when missing. Empty when
// it cannot be made.
CString LiveSnapshotFolder();

constexpr int kBmpFileHeaderBytes = 54;
// The file and information headers of a 24-bit bitmap of bottom-up rows of
// `stride` bytes.
void FillBmpFileHeader(BYTE* header, int width, int height, int stride);

// Writes a 24-bit bitmap file (file and information headers, bottom-up
// rows of `stride` bytes), created or truncated. FALSE when it cannot be
// written completely.
BOOL WriteBmpSnapshotFile(const CString& path, int width, int height, int stride, const BYTE* rows);

// Shows a folder to the user after a save (the desktop's file manager).
// Tests replace it.
using FolderShower = std::function<void(const CString& folder)>;
void SetSnapshotFolderShower(FolderShower shower);
void ShowSnapshotFolder(const CString& folder);
