// Window messages the player's windows exchange.
#pragma once

#include "platform/ui/window/messages.h"
#include "player/controls/timeline_messages.h"  // WM_PLAYBACK_STOP_REQUEST, WM_TIMELINE_*

// The values here are plain literals, and none of them repeats another in this header. The
// receivers match on these exact numbers, so changing one changes every window that handles it.
constexpr UINT WM_SHOW_LIVE = 1128;
constexpr UINT WM_SHOW_PLAYBACK = 1129;
constexpr UINT WM_STOP_ALL_TILES = 9228;
constexpr UINT WM_CLOSE_PLAYER = 9324;
constexpr UINT WM_MINIMIZE_PLAYER = 9325;
// WM_RECORDS_RESULT and WM_TEXT_RESULT carry a RequestResult* in wParam and the request's kind in
// lParam. The window that receives one owns the result and frees it with FreeRequestResult.
constexpr UINT WM_RECORDS_RESULT = 2024;
constexpr UINT WM_TEXT_RESULT = 2028;

// These travel between the player's own windows. Sender and receiver must agree on the meaning of
// each wParam and lParam.
constexpr UINT WM_TILE_SELECTED = 1124;
constexpr UINT WM_TILE_NOTIFY = 1127;
constexpr UINT WM_CAMERA_LIST_CHANGED = 1134;
constexpr UINT WM_TILE_CLOSE = 1137;
constexpr UINT WM_VIEW_VIDEO_ARRIVED = 1135;
constexpr UINT WM_CAMERA_EVENT = 1136;
constexpr UINT WM_PLAYBACK_FRAME_SHOWN = 2025;
// A playback view's request ended (wParam: its mode, lParam: its status).
constexpr UINT WM_PLAYBACK_REQUEST_ENDED = 2033;
constexpr UINT WM_EXPORT_PROGRESS = 2026;
constexpr UINT WM_EXPORT_DONE = 2027;
constexpr UINT WM_EXPORT_OPEN_WRITER = 2030;
constexpr UINT WM_EXPORT_PREPARE = 6024;
constexpr UINT WM_ENTER_FULLSCREEN = 6025;
constexpr UINT WM_VIEW_LBUTTONDOWN = 9125;
constexpr UINT WM_VIEW_LBUTTONDBLCLK = 9126;
constexpr UINT WM_VIEW_LBUTTONUP = 9127;
constexpr UINT WM_VIEW_MOUSEMOVE = 9128;
constexpr UINT WM_LEAVE_FULLSCREEN = 9130;
constexpr UINT WM_STREAM_ENDED = 9254;
constexpr UINT WM_REQUEST_DEVICE_STATUS = 9424;
constexpr UINT WM_FRAME_RENDERED = 9474;
constexpr UINT WM_FRAME_RATE_TOGGLE_ALL = 9475;
constexpr UINT WM_FRAME_RATE_TOGGLE = 9476;
constexpr UINT WM_LIVE_RTSP_STATUS = 21025;

// Timer of the playback page that refreshes its display.
constexpr UINT_PTR TIMER_PLAYBACK_REFRESH = 100;
