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
const MenuItemTemplate kPopupMenus[] = {
    {0, L"", MF_POPUP}, {kEnd, nullptr, 0},
    {0, L"", MF_POPUP}, {kEnd, nullptr, 0},
    {0, L"", MF_POPUP}, {kEnd, nullptr, 0},
    {0, L"", MF_POPUP}, {kEnd, nullptr, 0},
    {0, L"", MF_POPUP}, {kEnd, nullptr, 0},
    {0, L"PRESET_SET", MF_POPUP},
    {ID_PRESET_SET_FIRST + 0, L"1", 0}, {ID_PRESET_SET_FIRST + 1, L"2", 0}, {ID_PRESET_SET_FIRST + 2, L"3", 0},
    {ID_PRESET_SET_FIRST + 3, L"4", 0}, {ID_PRESET_SET_FIRST + 4, L"5", 0}, {ID_PRESET_SET_FIRST + 5, L"6", 0},
    {ID_PRESET_SET_FIRST + 6, L"7", 0}, {ID_PRESET_SET_FIRST + 7, L"8", 0}, {ID_PRESET_SET_FIRST + 8, L"9", 0},
    {ID_PRESET_SET_FIRST + 9, L"10", 0},
    {kEnd, nullptr, 0},
    {0, L"PRESET_GO", MF_POPUP},
    {ID_PRESET_GO_FIRST + 0, L"1", 0}, {ID_PRESET_GO_FIRST + 1, L"2", 0}, {ID_PRESET_GO_FIRST + 2, L"3", 0},
    {ID_PRESET_GO_FIRST + 3, L"4", 0}, {ID_PRESET_GO_FIRST + 4, L"5", 0}, {ID_PRESET_GO_FIRST + 5, L"6", 0},
    {ID_PRESET_GO_FIRST + 6, L"7", 0}, {ID_PRESET_GO_FIRST + 7, L"8", 0}, {ID_PRESET_GO_FIRST + 8, L"9", 0},
    {ID_PRESET_GO_FIRST + 9, L"10", 0},
    {kEnd, nullptr, 0},
    {0, L"RESOLUTION", MF_POPUP},
    {ID_HIGH_RESOLUTION, L"High Resolution", 0},
    {ID_STANDARD_RESOLUTION, L"Standard Resolution", 0},
    {0, nullptr, MF_SEPARATOR},
    {ID_DISPLAY_FRAME_RATE, L"Display Frame Rate", 0},
    {kEnd, nullptr, 0},
};

const orvo::ui::MenuTemplate kMenus[] = {
    {IDR_LIVEVIEW_MENU, kLiveviewMenu, std::size(kLiveviewMenu)},
    {IDR_POPUP_MENUS, kPopupMenus, std::size(kPopupMenus)},
};

}  // namespace

const orvo::ui::MenuTemplate* PlayerMenus(std::size_t* count) {
  *count = std::size(kMenus);
  return kMenus;
}
