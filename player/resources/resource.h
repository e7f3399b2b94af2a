// Resource ids of the player's own resources.
#pragma once

// Dialog templates.
constexpr unsigned IDD_KPX_CCTV_DIALOG = 102;
constexpr unsigned IDD_LIVEVIEW_DIALOG = 202;
constexpr unsigned IDD_FULL_DIALOG = 204;
constexpr unsigned IDD_PLAYBACK_DIALOG = 223;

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
