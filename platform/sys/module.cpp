/*
 * Loads language modules by name and keeps each one loaded for the life of the process.
 * LoadLibraryW turns the wide name into a narrow path, changing a final ".dll" (in any case) to
 * ".so". Under one lock it either returns the handle already cached for that path or dlopens the
 * file, looks up its string table and caches a new ResourceModule. FreeLibrary unloads nothing.
 */
#include "platform/sys/module.h"

#include <cctype>
#include <dlfcn.h>
#include <map>
#include <memory>

#include "platform/base/mutex.h"
#include "platform/base/resources.h"
#include "platform/base/textconv.h"

namespace {

orvo::platform::Mutex g_mutex;
// Keyed by the converted path; nothing here erases an entry, so a handle made from an entry's
// pointer stays valid.
std::map<std::string, std::unique_ptr<orvo::platform::ResourceModule>> g_loaded GUARDED_BY(g_mutex);

// "Lang.DLL" becomes "Lang.so"; "x.dll.bak" and names shorter than four characters are kept as
// they are.
std::string ToSharedObjectPath(std::wstring_view path) {
  std::string narrow = orvo::platform::WideToNarrow(path);
  const std::string dll = ".dll";
  if (narrow.size() >= dll.size()) {
    std::string tail = narrow.substr(narrow.size() - dll.size());
    for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == dll) narrow = narrow.substr(0, narrow.size() - dll.size()) + ".so";
  }
  return narrow;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string file = ToSharedObjectPath(path);
  // The lock is held across dlopen, so two threads loading the same file end up with one module
  // and one handle.
  orvo::platform::MutexLock lock(g_mutex);
  if (auto it = g_loaded.find(file); it != g_loaded.end()) return orvo::platform::ToHandle(it->second.get());
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto module = std::make_unique<orvo::platform::ResourceModule>();
  module->path = file;
  // Null when the library lacks the symbol; the module is cached and returned all the same.
  module->strings = static_cast<const OrvoStringTable*>(dlsym(handle, ORVO_STRING_TABLE_SYMBOL));
  auto* raw = module.get();
  g_loaded.emplace(file, std::move(module));
  return orvo::platform::ToHandle(raw);
}

// TRUE for any non-null handle; it is not looked up in the cache.
BOOL FreeLibrary(HMODULE module) { return module ? TRUE : FALSE; }
