// Installs the player's own resources (string table, dialog templates,
// artwork) as the program's resource module.
#pragma once

#include "platform/base/wintypes.h"

HINSTANCE RegisterPlayerResources();
