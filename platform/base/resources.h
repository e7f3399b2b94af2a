// Resource modules: the program's own resources and the language modules
// loaded at run time. The class library's "resource module" is the one whose
// string table LoadString reads; callers switch it around batches of loads.
#pragma once

#include <string>

#include "platform/base/string_table.h"
#include "platform/base/wintypes.h"

namespace orvo::platform {

struct ProgramResources;  // dialogs, bitmaps and icons: defined by the UI layer

struct ResourceModule {
  std::string path;
  const OrvoStringTable* strings = nullptr;
  const ProgramResources* program = nullptr;  // only the program's own module
};

inline HINSTANCE ToHandle(ResourceModule* m) { return reinterpret_cast<HINSTANCE>(m); }
inline ResourceModule* FromHandle(HINSTANCE h) { return reinterpret_cast<ResourceModule*>(h); }

// Installs the program's own module; it becomes the instance handle and the
// current resource module. Returns its handle.
HINSTANCE RegisterProgramModule(const OrvoStringTable* strings, const ProgramResources* program);

// Looks `id` up in `module`'s table; null when absent.
const wchar_t* FindString(HINSTANCE module, UINT id);

}  // namespace orvo::platform

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// Copies string `id` of `module` into `buffer` (at most max-1 characters and
// a terminator); returns the characters copied, 0 when absent.
int LoadStringW(HINSTANCE module, UINT id, wchar_t* buffer, int max);
