/*
 * GetModuleFileNameW reports the test override when one is set, otherwise the target of
 * /proc/self/exe, copied into the caller's buffer with the truncation rule of the header.
 */
#include "platform/sys/paths.h"

#include <climits>
#include <string>
#include <unistd.h>

#include "platform/base/mutex.h"
#include "platform/base/textconv.h"

namespace {
orvo::platform::Mutex g_mutex;
std::wstring g_override GUARDED_BY(g_mutex);
}  // namespace

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::wstring path;
  {
    orvo::platform::MutexLock lock(g_mutex);
    // Copied under the lock so the link is read and the buffer filled without holding it.
    path = g_override;
  }
  if (path.empty()) {
    char raw[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", raw, sizeof raw - 1);
    if (n <= 0) {
      buffer[0] = L'\0';
      return 0;
    }
    // readlink writes no terminator, so the text is built from its n bytes.
    path = orvo::platform::NarrowToWide(std::string(raw, static_cast<size_t>(n)));
  }
  orvo::platform::CopyWide(buffer, size, path);
  // A 10-character path with size 8 is cut to 7 characters plus the terminator and reports 8.
  if (path.size() >= size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(path.size());
}

namespace orvo::platform {
void SetProgramPathForTesting(const wchar_t* path) {
  orvo::platform::MutexLock lock(g_mutex);
  // Null stores an empty override, which makes the next call read the real program path again.
  g_override = path ? path : L"";
}
}  // namespace orvo::platform
