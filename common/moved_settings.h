// The settings file the device manager keeps in the user's data folder.
// On its first start it moves "EnvInfo.ini" from beside the programs into
// "<data folder>/TELMIR/" (the folder named after the brand), keys of the
// player's own included; the player reads those keys there when its own
// file no longer has them.
#pragma once

#include <string>

#include "platform/base/cstring.h"

inline constexpr wchar_t kBrandName[] = L"TELMIR";

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string LocalAppDataFolder();

// "<data folder>/TELMIR/EnvInfo.ini".
CString MovedSettingsPath();
