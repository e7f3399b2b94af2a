// Resource ids of the player's own resources.
#pragma once

// Dialog templates.
constexpr unsigned IDD_KPX_CCTV_DIALOG = 102;
constexpr unsigned IDD_SITE_DIALOG = 130;
constexpr unsigned IDD_LAYOUT_DIALOG = 134;
constexpr unsigned IDD_LIVEVIEW_DIALOG = 202;
constexpr unsigned IDD_AUTHENTICATION_DIALOG = 203;
constexpr unsigned IDD_FULL_DIALOG = 204;
constexpr unsigned IDD_MAKE_AVI_DIALOG = 222;
constexpr unsigned IDD_PLAYBACK_DIALOG = 223;

// Menus: the Motion-JPEG view's (popup 0), and the popups of the live
// page and the H.264 view (presets 5 and 6, resolution 7).
constexpr unsigned IDR_LIVEVIEW_MENU = 294;
constexpr unsigned IDR_POPUP_MENUS = 103;
constexpr unsigned POPUP_PRESET_SET = 5;
constexpr unsigned POPUP_PRESET_GO = 6;
constexpr unsigned POPUP_RESOLUTION = 7;

// Menu commands.
constexpr unsigned ID_DISPLAY_FRAME_RATE = 32769;
constexpr unsigned ID_HIGH_RESOLUTION = 32772;
constexpr unsigned ID_STANDARD_RESOLUTION = 32774;
constexpr unsigned ID_PRESET_GO_FIRST = 32788;   // to 32797: presets 1 to 10
constexpr unsigned ID_PRESET_SET_FIRST = 32798;  // to 32807: presets 1 to 10
constexpr unsigned ID_AUX_OUTPUT_FIRST = 32809;  // to 32816: auxiliary outputs 1 to 8

// The busy animation: a bitmap of square frames side by side.
constexpr unsigned IDR_BUSY_ANIMATION = 202;

// Icons.
constexpr unsigned IDR_MAINFRAME = 128;

// The player's own string table.
constexpr unsigned IDS_SNAPSHOT_FOLDER = 5;
constexpr unsigned IDS_RECORD_FOLDER = 6;
constexpr unsigned IDS_SETTINGS_PATH_FORMAT = 7;
constexpr unsigned IDS_SOCKETS_FAILED = 103;
constexpr unsigned IDS_PRODUCT_NAME = 203;
constexpr unsigned IDS_TIMELINE_HOUR = 213;
constexpr unsigned IDS_TIMELINE_HOUR_MINUTE = 214;

// Bitmaps: frame pieces and plates of the two pages.
constexpr unsigned IDB_HOUR_GRAPH = 129;
constexpr unsigned IDB_DAY_GRAPH = 130;
constexpr unsigned IDB_CAMERA_LIST = 133;
constexpr unsigned IDB_LOGO = 138;
constexpr unsigned IDB_IDLE_PICTURE = 143;
constexpr unsigned IDB_EXPORT_BACKGROUND = 216;
constexpr unsigned IDB_DATE_BUTTON = 1035;
constexpr unsigned IDB_DATE_PLATE = 32824;
constexpr unsigned IDB_LIVE_TOP = 40047;
constexpr unsigned IDB_LIVE_BOTTOM = 40048;
constexpr unsigned IDB_LIVE_LEFT = 40049;
constexpr unsigned IDB_LIVE_RIGHT = 40050;
constexpr unsigned IDB_PLAYBACK_TOP = 40051;
constexpr unsigned IDB_PLAYBACK_BOTTOM = 40052;
constexpr unsigned IDB_PLAYBACK_LEFT = 40053;
constexpr unsigned IDB_PLAYBACK_RIGHT = 40054;
constexpr unsigned IDB_CLOCK_PLATE = 40055;

// Bitmaps: button state strips (normal, pressed, hover side by side).
constexpr unsigned IDB_PC_REC = 144;
constexpr unsigned IDB_EXPORT_STOP = 215;
constexpr unsigned IDB_EXPORT_CLOSE = 217;
constexpr unsigned IDB_EXPORT_START = 218;
constexpr unsigned IDB_LAYOUT_1 = 40002;  // to IDB_LAYOUT_1 + 6: 1, 4, 6, 9, 10, 13, 16 tiles
constexpr unsigned IDB_FULL_SCREEN = 40009;
constexpr unsigned IDB_CLOSE = 40014;
constexpr unsigned IDB_MINIMIZE = 40015;
constexpr unsigned IDB_PLAYBACK = 40016;
constexpr unsigned IDB_LIVE_VIEW = 40019;
constexpr unsigned IDB_STOP = 40020;
constexpr unsigned IDB_PLAY = 40023;
constexpr unsigned IDB_SNAPSHOT = 40026;
constexpr unsigned IDB_TILT_UP = 40029;
constexpr unsigned IDB_ZOOM_IN = 40030;
constexpr unsigned IDB_ZOOM_OUT = 40031;
constexpr unsigned IDB_TILT_DOWN = 40032;
constexpr unsigned IDB_PAN_LEFT = 40033;
constexpr unsigned IDB_PAN_RIGHT = 40034;
constexpr unsigned IDB_AUX_OUTPUT = 40035;
constexpr unsigned IDB_PRESET_SET = 40036;
constexpr unsigned IDB_FOCUS_FAR = 40037;
constexpr unsigned IDB_FOCUS_NEAR = 40038;
constexpr unsigned IDB_PRESET_GO = 40039;
constexpr unsigned IDB_BACKUP = 40046;

// Bitmaps: the speed slider's channels and thumb (key colour at (0, 0)).
constexpr unsigned IDB_SLIDER_CHANNEL_LIVE = 40043;
constexpr unsigned IDB_SLIDER_THUMB = 40044;
constexpr unsigned IDB_SLIDER_CHANNEL_PLAYBACK = 40045;

// Bitmaps: overlay icons. Battery levels 0 to 5 are IDB_BATTERY_0 + level.
constexpr unsigned IDB_BATTERY_0 = 146;
constexpr unsigned IDB_CHARGE = 152;
constexpr unsigned IDB_TEMPERATURE = 162;
constexpr unsigned IDB_TEMPERATURE_ALARM = 270;
constexpr unsigned IDB_INPUT = 271;
constexpr unsigned IDB_MOTION = 272;
