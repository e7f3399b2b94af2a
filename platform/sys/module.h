// Language modules loaded by name. A ".dll" name maps to the ".so" file of
// the same base name; a loaded module stays loaded for the process's life,
// and loading it again gives the same handle.
#pragma once

#include "platform/base/wintypes.h"

HMODULE LoadLibraryW(LPCWSTR path);
// Modules are never unloaded (handles stay valid); kept for callers' shape.
BOOL FreeLibrary(HMODULE module);
