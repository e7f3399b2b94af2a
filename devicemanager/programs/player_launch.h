// Starting the player with the chosen cameras: the camera set as one JSON
// text on the player's standard input (its only argument is "-"), so the
// camera passwords never stand in the process list.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "devicemanager/devices/records/device_record.h"

// One camera object of the player's command line, every member a string.
Json::Value BuildPlayerCamera(const DeviceRecord& device);
// {"NUM_CAMERAS", "Cameras" (null when empty), "Language"} written by the
// styled writer.
std::string BuildPlayerCommandLine(const Json::Value& cameras, const CString& languageCode);
// Starts "<programFolder>OrvoPlayer" with the argument "-" and writes the
// command line to its standard input from a thread of its own, which also
// reaps the process. Nothing waits for the player; false when it could not
// be started (with a diagnostic line).
bool LaunchPlayer(const Json::Value& cameras, const CString& languageCode, const CString& programFolder);

// Whether a device goes to the player: the integer value of its DeviceType
// is at least 5.
bool IsPlayerDevice(const DeviceRecord& device);

// The result of comparing the chosen devices with a fresh lookup.
struct MergeOutcome {
  bool listChanged = false;     // a chosen device's MAC is not in the fresh list
  Json::Value cameras;          // the cameras for the player (when not changed)
  std::vector<int> updatedRows; // device indexes whose texts were refreshed
};

// For each chosen device index in order: devices below type 5 are skipped;
// one whose MAC the fresh list lacks stops the walk with listChanged; one
// found with other texts takes the fresh texts; each becomes a camera. A
// device whose MAC is empty or held by more than one device of either list
// is not compared: it becomes a camera as it is.
MergeOutcome MergeChosenDevices(DeviceRecord* const* current, DeviceRecord* const* fresh,
                                const std::vector<int>& chosenIndexes);
// The cameras of the chosen devices without comparison (the lookup reply
// did not parse).
Json::Value CamerasOfChosenDevices(DeviceRecord* const* current, const std::vector<int>& chosenIndexes);
// The chosen device indexes: every row of the page with `allRows`, else the
// checked rows.
std::vector<int> ChosenDeviceIndexes(int page, int rowCount, const std::vector<bool>& checkedRows, bool allRows);
// The device indexes, in the given order, of the kept devices the list
// still holds; a device no longer in the list is left out. A node is only
// compared, never read, so a freed one is harmless.
std::vector<int> IndexesOfListedDevices(DeviceRecord* const* head, const std::vector<const DeviceRecord*>& devices);
