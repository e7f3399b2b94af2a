// Ids of the device manager's own resources.
#pragma once

// String table.
constexpr unsigned IDS_SETTINGS_PATH_FORMAT = 104;  // "%s/EnvInfo.ini"
constexpr unsigned IDS_SELECT_ONE_DEVICE = 105;
constexpr unsigned IDS_SELECT_DEVICE = 106;
constexpr unsigned IDS_DELETE_QUESTION = 107;
constexpr unsigned IDS_INVALID_WEB_PORT = 108;
constexpr unsigned IDS_CANNOT_BE_EMPTY = 109;  // "%s can not be empty."
constexpr unsigned IDS_BRAND = 110;            // caption of every window, name of the data folder
constexpr unsigned IDS_ADDRESS = 111;
constexpr unsigned IDS_WEB_PORT = 113;
constexpr unsigned IDS_RTSP_PORT = 118;
constexpr unsigned IDS_INVALID_RTSP_PORT = 119;
constexpr unsigned IDS_MAC_ADDRESS = 120;
constexpr unsigned IDS_INVALID_MAC = 121;

// Dialog templates.
constexpr unsigned IDD_REGISTER_DEVICE = 133;
constexpr unsigned IDD_LANGUAGE_SELECT = 138;
constexpr unsigned IDD_LOGIN = 224;
constexpr unsigned IDD_LOADING_BAR = 307;
constexpr unsigned IDD_DEVICE_LIST = 308;

// Icon, bitmaps and the animated picture of the loading popup.
constexpr unsigned IDI_PROGRAM = 122;
constexpr unsigned IDB_LIST_BANNER = 129;
constexpr unsigned IDB_ARROW = 130;
constexpr unsigned IDB_LOGIN_BACKGROUND = 131;
constexpr unsigned IDB_HEADER_CHECKS = 132;
constexpr unsigned IDB_SIGN_IN_KR = 133;
constexpr unsigned IDB_SEARCH = 134;
constexpr unsigned IDB_LOGIN_LOGO = 143;
constexpr unsigned IDB_LOGIN_PICTURE_BLANK = 144;
constexpr unsigned IDB_SIGN_IN_JP = 145;
constexpr unsigned IDB_SIGN_IN_EN = 147;
constexpr unsigned IDB_LANGUAGE = 149;
constexpr unsigned IDR_LOADING_GIF = 309;
