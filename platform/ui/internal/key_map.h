// Qt keys to virtual keys (internal to the layer).
#pragma once

#include "platform/base/wintypes.h"

namespace orvo::ui {

// The virtual key of a Qt key (Qt::Key) pressed with `keypad` telling
// whether it came from the numeric pad; 0 for keys without one.
UINT VirtualKeyOf(int qtKey, bool keypad);

}  // namespace orvo::ui
