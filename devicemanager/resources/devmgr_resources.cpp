/*
 * Gathers the device manager's resources (its English string table, its window templates and the
 * drawn bitmaps and icon) and registers them as the program's resource module.
 * RegisterDeviceManagerResources builds the ProgramResources record once and hands it, with the
 * string table, to RegisterProgramModule. Both are held in static storage, so the pointers it
 * passes stay valid for as long as the program runs.
 */
#include "devicemanager/resources/devmgr_resources.h"

#include "common/language_string_ids.h"
#include "common/moved_settings.h"
#include "devicemanager/resources/devmgr_artwork.h"
#include "devicemanager/resources/resource.h"
#include "platform/base/resources.h"
#include "platform/ui/program_resources.h"
#include "platform/ui/window/wnd.h"

namespace {

// Each entry pairs an id with its English text. Callers fill the entries that contain %s and %d as
// format strings, so those placeholders must stay.
constexpr OrvoStringEntry kStrings[] = {
    {IDS_SETTINGS_PATH_FORMAT, L"%s/EnvInfo.ini"},
    {IDS_SELECT_ONE_DEVICE, L"Please select only one device."},
    {IDS_SELECT_DEVICE, L"Please select a device."},
    {IDS_DELETE_QUESTION, L"Are you sure you want to delete the selected device?"},
    {IDS_INVALID_WEB_PORT, L"Invalid web port number. Enter a value between 1 and 65535."},
    {IDS_CANNOT_BE_EMPTY, L"%s can not be empty."},
    {IDS_BRAND, kBrandName},
    {IDS_ADDRESS, L"Address"},
    {IDS_WEB_PORT, L"Web port"},
    {IDS_RTSP_PORT, L"RTSP port"},
    {IDS_INVALID_RTSP_PORT, L"Invalid RTSP port number. Enter a value between 1 and 65535."},
    {IDS_MAC_ADDRESS, L"MAC address"},
    {IDS_INVALID_MAC, L"Invalid MAC address. Enter a value without ':' or '-'."},
    {IDS_LANG_ENTER_EMAIL, L"Enter your email"},
    {IDS_LANG_PASSWORD, L"Password"},
    {IDS_LANG_NO_RESPONSE, L"There was no response from the server. After a while, please try again(%d)."},
    {IDS_LANG_INVALID_DATA, L"Invalid data. After a while, please try again."},
    {IDS_LANG_SERVER_ERROR, L"Internal server error(%d)"},
    {IDS_LANG_SIGNING_IN, L"Signing in..."},
    {IDS_LANG_LOADING, L"Loading info..."},
    {IDS_LANG_SIGNING_OUT, L"Signing out..."},
    {IDS_LANG_SIGN_OUT_QUESTION, L"Are you sure you want to sign out?"},
    {IDS_LANG_VIEW_ALL_CAMERAS, L"View all cameras"},
    {IDS_LANG_VIEW_SELECTED_CAMERAS, L"View selected cameras"},
    {IDS_LANG_CAMERA_NAME, L"Camera Name"},
    {IDS_LANG_SELECT_CAMERA, L"Please select camera(s)."},
    {IDS_LANG_SELECT_LANGUAGE, L"Please select a language."},
    {IDS_LANG_LANGUAGE, L"Language"},
    {IDS_LANG_OK, L"OK"},
    {IDS_LANG_SAVE_EMAIL, L"Save email"},
    {IDS_LANG_SAVE_PASSWORD, L"Save password"},
};
// The count is taken from the array's size, so adding an entry needs no other change.
constexpr OrvoStringTable kTable{kStrings, sizeof(kStrings) / sizeof(kStrings[0])};

// The windows' templates (sizes in dialog units); their controls are made
// by each window's initialisation.
const orvo::ui::DialogTemplate kDialogs[] = {
    // The sign-in dialog sizes itself to its background.
    {IDD_LOGIN, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_APPWINDOW, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 226,
     214},
    {IDD_LANGUAGE_SELECT, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, nullptr, L"Language", L"MS Shell Dlg", 9, 40, 40, 150,
     72},
    {IDD_LOADING_BAR, WS_POPUP | WS_BORDER, 0, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 53, 43},
    // The device list: the class other programs look for.
    {IDD_DEVICE_LIST, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, WS_EX_APPWINDOW,
     L"OrvoDeviceManager", nullptr, L"MS Shell Dlg", 9, 20, 20, 319, 282},
    {IDD_REGISTER_DEVICE, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, nullptr, L"Add Device", L"MS Shell Dlg", 9, 40, 40,
     190, 236},
};

}  // namespace

HINSTANCE RegisterDeviceManagerResources() {
  // A function-local static is built only on the first call, so the artwork tables are fetched
  // once and every call registers the same record.
  static const orvo::platform::ProgramResources resources = [] {
    std::size_t bitmapCount = 0;
    const orvo::ui::ImageResource* bitmaps = DeviceManagerBitmaps(&bitmapCount);
    std::size_t iconCount = 0;
    const orvo::ui::ImageResource* icons = DeviceManagerIcons(&iconCount);
    return orvo::platform::ProgramResources{kDialogs, std::size(kDialogs), icons, iconCount, bitmaps, bitmapCount};
  }();
  // Both pointers refer to objects with static storage, so they stay valid after this returns.
  return orvo::platform::RegisterProgramModule(&kTable, &resources);
}
