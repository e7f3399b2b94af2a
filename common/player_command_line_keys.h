// The member names of the player's command line, the JSON camera set the
// device manager writes and the player reads:
//   {"NUM_CAMERAS": n, "Cameras": [{<the camera keys>}, ...], "Language": code}
// Both sides take them from here, so a name cannot drift on one side only.
#pragma once

constexpr const char* kPlayerCameraCountKey = "NUM_CAMERAS";
constexpr const char* kPlayerCamerasKey = "Cameras";
constexpr const char* kPlayerLanguageKey = "Language";

constexpr int kCameraFieldCount = 20;

// The members of a camera object, in the order of the player's camera
// fields (and of the device record's texts).
constexpr const char* kPlayerCameraKeys[kCameraFieldCount] = {
    "Name",         "URL",          "Port",           "RtspPort",    "ID",
    "Password",     "DeviceType",   "DefaultResolution", "StreamingServerIP", "StreamingServerPort",
    "AudioSupport", "IOSupport",    "PanTiltSupport", "ZoomSupport", "FocusSupport",
    "AuxSupport",   "PresetNo",     "PlaybackSupport", "MacAddress", "UseStreamingServer"};
