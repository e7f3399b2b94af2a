// The device manager's pictures: its icon and every bitmap its windows
// load, drawn by its own code at first use.
#pragma once

#include <cstddef>

#include "platform/ui/program_resources.h"

const orvo::ui::ImageResource* DeviceManagerBitmaps(std::size_t* count);
const orvo::ui::ImageResource* DeviceManagerIcons(std::size_t* count);
