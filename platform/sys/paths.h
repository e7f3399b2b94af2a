// Where the program lives.
#pragma once

#include "platform/base/wintypes.h"

// Full path of the running program (the module argument is ignored: every
// module of a process reports the program). Returns the characters copied,
// at most size-1; the text is always terminated.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

namespace orvo::platform {
// Overrides the program path (tests run programs from other folders).
void SetProgramPathForTesting(const wchar_t* path);
}  // namespace orvo::platform
