// MessageBeep: the system's alert sound for a refused input.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT MB_ICONEXCLAMATION = 0x00000030;

BOOL MessageBeep(UINT type);
