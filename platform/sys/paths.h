// Where the program lives.
#pragma once

#include "platform/base/wintypes.h"

// Full path of the running program (the module argument is ignored: every
// module of a process reports the program). Returns the characters copied
// without the terminator; a path that does not fit is cut to size-1
// characters, terminated, and reported as Windows reports it: the result is
// `size` and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

namespace orvo::platform {
// Overrides the program path (tests run programs from other folders).
void SetProgramPathForTesting(const wchar_t* path);
}  // namespace orvo::platform
