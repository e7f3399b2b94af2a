#include "player/resources/player_menus.h"

#include <iterator>

#include "player/resources/resource.h"

namespace {

using orvo::ui::MenuItemTemplate;
constexpr UINT kEnd = orvo::ui::kMenuPopupEnd;

// The Motion-JPEG view's menu.
const MenuItemTemplate kLiveviewMenu[] = {
    {0, L"LIVEVIEW", MF_POPUP},
    {ID_DISPLAY_FRAME_RATE, L"Display Frame Rate", 0},
    {kEnd, nullptr, 0},
};

// The live page's and the H.264 view's menus, taken by position: the
// preset buttons use popups 5 and 6, the view popup 7. Positions 0 to 4
// hold no menu this program shows.
// Items "1" to "10" of a preset popup: commands first to first + 9.
// clang-format off
#define PRESET_ITEMS(first)                                                                       \
  {(first) + 0, L"1", 0}, {(first) + 1, L"2", 0}, {(first) + 2, L"3", 0}, {(first) + 3, L"4", 0}, \
  {(first) + 4, L"5", 0}, {(first) + 5, L"6", 0}, {(first) + 6, L"7", 0}, {(first) + 7, L"8", 0}, \
  {(first) + 8, L"9", 0}, {(first) + 9, L"10", 0}
// clang-format on
const MenuItemTemplate kPopupMenus[] = {
    {0, L"", MF_POPUP},
    {kEnd, nullptr, 0},
    {0, L"", MF_POPUP},
    {kEnd, nullptr, 0},
    {0, L"", MF_POPUP},
    {kEnd, nullptr, 0},
    {0, L"", MF_POPUP},
    {kEnd, nullptr, 0},
    {0, L"", MF_POPUP},
    {kEnd, nullptr, 0},
    {0, L"PRESET_SET", MF_POPUP},
    PRESET_ITEMS(ID_PRESET_SET_FIRST),
    {kEnd, nullptr, 0},
    {0, L"PRESET_GO", MF_POPUP},
    PRESET_ITEMS(ID_PRESET_GO_FIRST),
    {kEnd, nullptr, 0},
    {0, L"RESOLUTION", MF_POPUP},
    {ID_HIGH_RESOLUTION, L"High Resolution", 0},
    {ID_STANDARD_RESOLUTION, L"Standard Resolution", 0},
    {0, nullptr, MF_SEPARATOR},
    {ID_DISPLAY_FRAME_RATE, L"Display Frame Rate", 0},
    {kEnd, nullptr, 0},
};
#undef PRESET_ITEMS

const orvo::ui::MenuTemplate kMenus[] = {
    {IDR_LIVEVIEW_MENU, kLiveviewMenu, std::size(kLiveviewMenu)},
    {IDR_POPUP_MENUS, kPopupMenus, std::size(kPopupMenus)},
};

}  // namespace

const orvo::ui::MenuTemplate* PlayerMenus(std::size_t* count) {
  *count = std::size(kMenus);
  return kMenus;
}
