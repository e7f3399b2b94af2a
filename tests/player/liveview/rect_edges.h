// Rectangles compared and printed by their four edges in tests.
#pragma once

#include <array>

#include "platform/base/wintypes.h"

namespace orvo::test {
inline std::array<long, 4> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
}  // namespace orvo::test
