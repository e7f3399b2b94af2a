// The messages a timeline sends to the playback page. The page's own list
// of messages includes this one, so both can be seen in one file.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT WM_PLAYBACK_STOP_REQUEST = 3024;
constexpr UINT WM_TIMELINE_SELECT = 3025;
constexpr UINT WM_TIMELINE_RELEASE = 3026;
constexpr UINT WM_TIMELINE_DBLCLK = 3027;
