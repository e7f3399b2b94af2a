#include "common/program_path.h"

#include <climits>
#include <vector>

#include "platform/sys/paths.h"

CString ProgramPath() {
  // The layer reports a path that did not fit by filling the whole buffer;
  // the buffer then grows until it holds the path and its terminator.
  std::vector<wchar_t> buffer(PATH_MAX);
  while (GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())) >= buffer.size()) {
    buffer.assign(buffer.size() * 2, L'\0');
  }
  return CString(buffer.data());
}
