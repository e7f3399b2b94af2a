// Ids of the localised strings that every language module carries.
#pragma once

// Buttons and tooltips of the live and playback pages.
constexpr unsigned IDS_LANG_VIEW_RECORDED = 10000;
// Ids run on by one from their group's base; each group starts on its own hundred, so it can hold
// up to 100 ids without meeting the next.
constexpr unsigned IDS_LANG_EXIT = 10001;
constexpr unsigned IDS_LANG_MINIMIZE = 10002;
constexpr unsigned IDS_LANG_LAYOUT_1 = 10003;
constexpr unsigned IDS_LANG_LAYOUT_4 = 10004;
constexpr unsigned IDS_LANG_LAYOUT_6 = 10005;
constexpr unsigned IDS_LANG_LAYOUT_9 = 10006;
constexpr unsigned IDS_LANG_LAYOUT_10 = 10007;
constexpr unsigned IDS_LANG_LAYOUT_13 = 10008;
constexpr unsigned IDS_LANG_LAYOUT_16 = 10009;
constexpr unsigned IDS_LANG_FULL_SCREEN = 10010;
constexpr unsigned IDS_LANG_START = 10011;
constexpr unsigned IDS_LANG_STOP = 10012;
constexpr unsigned IDS_LANG_SAVE_IMAGE = 10013;
constexpr unsigned IDS_LANG_MOVE_LEFT = 10014;
constexpr unsigned IDS_LANG_MOVE_RIGHT = 10015;
constexpr unsigned IDS_LANG_MOVE_UP = 10016;
constexpr unsigned IDS_LANG_MOVE_DOWN = 10017;
constexpr unsigned IDS_LANG_MOVE_TIME = 10018;
constexpr unsigned IDS_LANG_FOCUS_NEAR = 10019;
constexpr unsigned IDS_LANG_ZOOM_OUT = 10020;
constexpr unsigned IDS_LANG_ZOOM_IN = 10021;
constexpr unsigned IDS_LANG_SET_PRESET = 10022;
constexpr unsigned IDS_LANG_GOTO_PRESET = 10023;
constexpr unsigned IDS_LANG_AUX_OUTPUT = 10024;
constexpr unsigned IDS_LANG_VIEW_LIVE = 10025;
constexpr unsigned IDS_LANG_PLAYBACK_SPEED = 10026;
constexpr unsigned IDS_LANG_BACKUP = 10027;
constexpr unsigned IDS_LANG_INSERT_SD_CARD = 10028;
constexpr unsigned IDS_LANG_STORAGE_ERROR = 10029;
// A separate id from STORAGE_ERROR at 10029, so each can carry its own text.
constexpr unsigned IDS_LANG_STORAGE_ERROR_2 = 10030;
constexpr unsigned IDS_LANG_STORAGE_FULL = 10031;
constexpr unsigned IDS_LANG_RECORDING_STOPPED = 10032;
// Placed after the other button ids rather than beside FOCUS_NEAR at 10019, so numbers do not pair
// buttons.
constexpr unsigned IDS_LANG_FOCUS_FAR = 10033;
// The last button id; 10035 to 10099 are free.
constexpr unsigned IDS_LANG_OPEN = 10034;

// Connection states.
constexpr unsigned IDS_LANG_CONNECT_FAILED = 10100;
// The connection states take 10100 to 10105.
constexpr unsigned IDS_LANG_CONNECTING = 10101;
constexpr unsigned IDS_LANG_SEARCHING = 10102;
constexpr unsigned IDS_LANG_AUTH_FAILED = 10103;
// A separate id from CONNECT_FAILED at 10100, so each state can carry its own text.
constexpr unsigned IDS_LANG_CONNECT_FAILED_2 = 10104;
constexpr unsigned IDS_LANG_CONNECTED = 10105;

// Start-up, picture quality and frame rate.
constexpr unsigned IDS_LANG_NOT_STARTED_PROPERLY = 10200;
// Quality and frame-rate ids follow the start-up id in the same hundred.
constexpr unsigned IDS_LANG_HIGH_QUALITY = 10201;
constexpr unsigned IDS_LANG_STANDARD_QUALITY = 10202;
constexpr unsigned IDS_LANG_SHOW_FRAME_RATE = 10203;

// Device manager: sign-in and device list.
constexpr unsigned IDS_LANG_ENTER_EMAIL = 10300;
// The device manager's ids run unbroken from 10300 to 10318.
constexpr unsigned IDS_LANG_PASSWORD = 10301;
constexpr unsigned IDS_LANG_NO_RESPONSE = 10302;
constexpr unsigned IDS_LANG_INVALID_DATA = 10303;
constexpr unsigned IDS_LANG_SERVER_ERROR = 10304;
constexpr unsigned IDS_LANG_SIGNING_IN = 10305;
constexpr unsigned IDS_LANG_LOADING = 10306;
constexpr unsigned IDS_LANG_SIGNING_OUT = 10307;
constexpr unsigned IDS_LANG_SIGN_OUT_QUESTION = 10308;
constexpr unsigned IDS_LANG_VIEW_ALL_CAMERAS = 10309;
constexpr unsigned IDS_LANG_VIEW_SELECTED_CAMERAS = 10310;
constexpr unsigned IDS_LANG_CAMERA_NAME = 10311;
constexpr unsigned IDS_LANG_SELECT_CAMERA = 10312;
constexpr unsigned IDS_LANG_SELECT_LANGUAGE = 10313;
constexpr unsigned IDS_LANG_LANGUAGE = 10314;
constexpr unsigned IDS_LANG_OK = 10315;
constexpr unsigned IDS_LANG_SAVE_EMAIL = 10316;
constexpr unsigned IDS_LANG_SAVE_PASSWORD = 10317;
constexpr unsigned IDS_LANG_CAMERA_LIST_CHANGED = 10318;

// Video export.
constexpr unsigned IDS_LANG_STOP_QUESTION = 10400;
// The export ids run from 10400 to 10406.
constexpr unsigned IDS_LANG_FAILED_TRY_AGAIN = 10401;
constexpr unsigned IDS_LANG_NO_DATA = 10402;
constexpr unsigned IDS_LANG_CANNOT_CREATE_FILE = 10403;
constexpr unsigned IDS_LANG_DONE = 10404;
constexpr unsigned IDS_LANG_SAVING_STRETCH = 10405;
constexpr unsigned IDS_LANG_MEASURING_FRAME_RATE = 10406;
