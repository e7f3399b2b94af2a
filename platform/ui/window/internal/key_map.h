// Qt keys to virtual keys (internal to the layer).
#pragma once

#include "platform/base/wintypes.h"

namespace orvo::ui {

// The virtual key of a Qt key (Qt::Key) pressed with `keypad` telling
// whether it came from the numeric pad; 0 for keys without one.
UINT VirtualKeyOf(int qtKey, bool keypad);

// The lParam of WM_KEYDOWN and WM_KEYUP for a virtual key: repeat count 1,
// the scan code in bits 16-23, bit 24 for an extended key, bit 30 the
// previous key state (down for an auto-repeat and every release), bit 31
// for a release.
LPARAM KeyMessageFlags(UINT vk, bool keypad, bool wasDown, bool release);

}  // namespace orvo::ui
