// Installs the device manager's own string table as the program's resource
// module. Its English texts of the localised ids stand in when no language
// module is found.
#pragma once

#include "platform/base/wintypes.h"

HINSTANCE RegisterDeviceManagerResources();
