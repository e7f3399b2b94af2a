#include "platform/base/resources.h"

#include <atomic>
#include <cwchar>

#include "platform/base/cstring.h"
#include "platform/base/textconv.h"

namespace {

// Function-local, because the application object registers the program's
// resources from a global constructor, before this file's globals may exist.
orvo::platform::ResourceModule& ProgramModule() {
  static orvo::platform::ResourceModule module;
  return module;
}
std::atomic<HINSTANCE> g_instance{nullptr};
std::atomic<HINSTANCE> g_resource{nullptr};

}  // namespace

namespace orvo::platform {

HINSTANCE RegisterProgramModule(const OrvoStringTable* strings, const ProgramResources* program) {
  ResourceModule& module = ProgramModule();
  module.strings = strings;
  module.program = program;
  g_instance = ToHandle(&module);
  g_resource = ToHandle(&module);
  return g_instance;
}

const wchar_t* FindString(HINSTANCE module, UINT id) {
  const ResourceModule* m = FromHandle(module);
  if (!m || !m->strings) return nullptr;
  for (unsigned i = 0; i < m->strings->count; ++i) {
    if (m->strings->entries[i].id == id) return m->strings->entries[i].text;
  }
  return nullptr;
}

}  // namespace orvo::platform

HINSTANCE AfxGetInstanceHandle() {
  if (!g_instance.load()) orvo::platform::RegisterProgramModule(nullptr, nullptr);
  return g_instance;
}

HINSTANCE AfxGetResourceHandle() {
  if (!g_resource.load()) return AfxGetInstanceHandle();
  return g_resource;
}

void AfxSetResourceHandle(HINSTANCE module) { g_resource = module; }

int LoadStringW(HINSTANCE module, UINT id, wchar_t* buffer, int max) {
  const wchar_t* text = orvo::platform::FindString(module, id);
  if (!buffer || max <= 0) return 0;
  if (!text) {
    buffer[0] = L'\0';
    return 0;
  }
  orvo::platform::CopyWide(buffer, static_cast<size_t>(max), text);
  return static_cast<int>(std::wcslen(buffer));
}

BOOL CString::LoadString(UINT id) {
  const wchar_t* text = orvo::platform::FindString(AfxGetResourceHandle(), id);
  *this = text ? text : L"";
  return text != nullptr;
}
