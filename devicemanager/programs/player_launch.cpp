/*
 * Turns chosen device rows into the player's JSON camera set and starts the player with it.
 * ChosenDeviceIndexes maps the checked rows to device indexes. MergeChosenDevices checks each
 * chosen device against a fresh lookup by MAC address; CamerasOfChosenDevices skips that check.
 * LaunchPlayer writes the text from BuildPlayerCamera and BuildPlayerCommandLine to the player's
 * standard input.
 */
#include "devicemanager/programs/player_launch.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

#include <json/writer.h>

#include "common/player_command_line_keys.h"
#include "devicemanager/storage/env_settings.h"
#include "platform/base/textconv.h"
#include "platform/sys/spawn.h"

namespace {

std::string Narrow(const CString& text) { return orvo::platform::WideToNarrow(text.str()); }

int CountDevicesWithMac(DeviceRecord* const* head, const CString& mac) {
  int count = 0;
  for (const DeviceRecord* d = *head; d; d = d->Next) count += d->MacAddress == mac ? 1 : 0;
  return count;
}

// Whether a MAC address names one device in each list, so that the fresh
// entry found by it is this device's own.
bool MacIdentifiesOneDevice(DeviceRecord* const* current, DeviceRecord* const* fresh, const CString& mac) {
  // The fresh count may be 0. A MAC missing from the fresh list still counts as identifying, so
  // MergeChosenDevices reports listChanged for that device instead of passing it as it is.
  return !mac.IsEmpty() && CountDevicesWithMac(current, mac) == 1 && CountDevicesWithMac(fresh, mac) <= 1;
}

}  // namespace

Json::Value BuildPlayerCamera(const DeviceRecord& d) {
  // The device's texts in the order of the camera keys.
  const CString* const texts[kCameraFieldCount] = {
      &d.Name,          &d.Url,          &d.Port,         &d.RtspPort,     &d.UserId,
      &d.Password,      &d.DeviceType,   &d.DefaultResolution, &d.StreamingServerIP, &d.StreamingServerPort,
      &d.AudioSupport,  &d.IOSupport,    &d.PanTiltSupport, &d.ZoomSupport, &d.FocusSupport,
      &d.AuxSupport,    &d.PresetNo,     &d.PlaybackSupport, &d.MacAddress, &d.UseStreamingServer};
  Json::Value camera(Json::objectValue);
  // Keys and texts are paired by position, so both must keep the same order. RelayEnabled and
  // VideoFormat are not sent.
  for (int f = 0; f < kCameraFieldCount; ++f) camera[kPlayerCameraKeys[f]] = Narrow(*texts[f]);
  return camera;
}

std::string BuildPlayerCommandLine(const Json::Value& cameras, const CString& languageCode) {
  Json::Value root(Json::objectValue);
  // cameras.size() is 0 for a null value, so an empty set gives a count of 0.
  root[kPlayerCameraCountKey] = cameras.size();
  root[kPlayerCamerasKey] = cameras;
  root[kPlayerLanguageKey] = Narrow(languageCode);
  return Json::StyledWriter().write(root);
}

bool LaunchPlayer(const Json::Value& cameras, const CString& languageCode, const CString& programFolder) {
  // The folder is joined without a separator, so it must already end with one.
  const std::string path = Narrow(programFolder) + "OrvoPlayer";
  if (orvo::sys::SpawnWithInput({path, "-"}, BuildPlayerCommandLine(cameras, languageCode)) < 0) {
    CString line;
    line.Format(L"the player cannot be started, %s, %s", orvo::platform::NarrowToWide(path).c_str(),
                orvo::platform::NarrowToWide(std::strerror(errno)).c_str());
    orvo::devmgr::DeviceManagerWarning(line);
    return false;
  }
  return true;
}

// DeviceType text that does not start with a number reads as 0, so such a device never goes to the
// player.
bool IsPlayerDevice(const DeviceRecord& device) { return std::wcstol(device.DeviceType, nullptr, 10) >= 5; }

MergeOutcome MergeChosenDevices(DeviceRecord* const* current, DeviceRecord* const* fresh,
                                const std::vector<int>& chosenIndexes) {
  MergeOutcome outcome;
  for (const int index : chosenIndexes) {
    DeviceRecord* device = DeviceAt(current, index);
    if (!device || !IsPlayerDevice(*device)) continue;
    if (!MacIdentifiesOneDevice(current, fresh, device->MacAddress)) {
      // Without a MAC, or with one shared (a camera listed both direct and
      // through the relay), the fresh list cannot say which entry is this
      // device: asking would never end, copying would take another's
      // texts. It goes as it is, as when the reply does not parse.
      outcome.cameras.append(BuildPlayerCamera(*device));
      continue;
    }
    const DeviceRecord* found = FindDeviceByMac(fresh, device->MacAddress);
    if (!found) {
      // Returning here leaves earlier chosen devices already refreshed and listed in updatedRows,
      // while cameras is reset to null.
      outcome.listChanged = true;
      outcome.cameras = Json::Value();
      return outcome;
    }
    // Only a device whose texts differ is copied and listed, so a list with no changes yields no
    // updated rows.
    if (!DeviceRecordsEqual(*device, *found)) {
      CopyDeviceRecord(*found, *device);
      outcome.updatedRows.push_back(index);
    }
    outcome.cameras.append(BuildPlayerCamera(*device));
  }
  return outcome;
}

Json::Value CamerasOfChosenDevices(DeviceRecord* const* current, const std::vector<int>& chosenIndexes) {
  Json::Value cameras;
  for (const int index : chosenIndexes) {
    const DeviceRecord* device = DeviceAt(current, index);
    if (device && IsPlayerDevice(*device)) cameras.append(BuildPlayerCamera(*device));
  }
  return cameras;
}

std::vector<int> ChosenDeviceIndexes(int page, int rowCount, const std::vector<bool>& checkedRows, bool allRows) {
  std::vector<int> indexes;
  for (int row = 0; row < rowCount; ++row) {
    if (allRows || (static_cast<std::size_t>(row) < checkedRows.size() && checkedRows[row])) {
      // Page 1, row 3 gives index 19. Rows past the end of checkedRows count as unchecked.
      indexes.push_back(page * 16 + row);
    }
  }
  return indexes;
}

std::vector<int> IndexesOfListedDevices(DeviceRecord* const* head, const std::vector<const DeviceRecord*>& devices) {
  std::vector<int> indexes;
  for (const DeviceRecord* device : devices) {
    // Nodes are matched by address only. A device removed since it was kept gives -1 and is
    // dropped.
    const int index = DeviceIndexOf(head, device);
    if (index >= 0) indexes.push_back(index);
  }
  return indexes;
}
