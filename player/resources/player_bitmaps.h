// The player's bitmap resources: every picture its pages, controls and
// overlays load, drawn by the artwork kit at first use.
#pragma once

#include <cstddef>

#include "platform/ui/program_resources.h"

const orvo::ui::ImageResource* PlayerBitmaps(std::size_t* count);
