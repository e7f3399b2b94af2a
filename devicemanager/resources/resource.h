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
