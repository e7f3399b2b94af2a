/*
 * Builds the path of the device manager's moved settings file inside the per-user data folder.
 */
#include "common/moved_settings.h"

#include <cstdlib>

#include "platform/base/textconv.h"

std::string LocalAppDataFolder() {
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  // With HOME unset as well, the result is "/.local/share".
  return std::string(home ? home : "") + "/.local/share";
}

CString MovedSettingsPath() {
  CString path;
  path.Format(L"%s/%s/EnvInfo.ini", orvo::platform::NarrowToWide(LocalAppDataFolder()).c_str(), kBrandName);
  return path;
}
