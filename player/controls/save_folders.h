// The player's own folders under the user's documents folder, where
// snapshots and exported clips go.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// "<documents>/<name>", created when nothing exists there. Empty when the
// folder cannot be created or the path is taken by something that is not
// a folder (a file of that name cannot hold snapshots); the reason goes to
// the debug output.
CString EnsureDocumentsSubfolder(const CString& name);
// The same with the name taken from the player's string table
// (IDS_SNAPSHOT_FOLDER, IDS_RECORD_FOLDER); empty when the id is unknown.
CString EnsureDocumentsSubfolderById(UINT stringId);
