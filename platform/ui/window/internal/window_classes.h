// Window classes by name and their class styles (internal to the layer).
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace orvo::ui {

// The style registered for a class. A window made without a class name
// belongs to the class library's default window class, which takes
// double-clicks; an unregistered name has no class style.
UINT WindowClassStyle(const std::wstring& className);

}  // namespace orvo::ui
