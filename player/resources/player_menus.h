// The player's popup menus as menu tables.
#pragma once

#include <cstddef>

#include "platform/ui/menu.h"

const orvo::ui::MenuTemplate* PlayerMenus(std::size_t* count);
