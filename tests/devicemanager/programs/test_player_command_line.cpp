// The player's command line across both programs: what the device manager
// writes for a device, the player's reader gives back member by member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicemanager/devices/records/device_record.h"
#include "devicemanager/programs/player_launch.h"
#include "platform/base/textconv.h"
#include "player/core/camera_command_line.h"

namespace {

struct RecordingList : CameraListBuilder {
  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override {
    cameras.emplace_back(std::begin(fields), std::end(fields));
  }
  std::vector<std::vector<CString>> cameras;
};

TEST(PlayerCommandLine, WhatTheDeviceManagerWritesThePlayerReadsBack) {
  DeviceRecord device;
  // The player's camera fields in their order, each with a text of its own
  // (quotes, a backslash and text beyond ASCII travel too).
  CString* const fields[kCameraFieldCount] = {
      &device.Name,         &device.Url,          &device.Port,           &device.RtspPort,
      &device.UserId,       &device.Password,     &device.DeviceType,     &device.DefaultResolution,
      &device.StreamingServerIP, &device.StreamingServerPort, &device.AudioSupport, &device.IOSupport,
      &device.PanTiltSupport, &device.ZoomSupport, &device.FocusSupport,   &device.AuxSupport,
      &device.PresetNo,     &device.PlaybackSupport, &device.MacAddress,  &device.UseStreamingServer};
  for (int f = 0; f < kCameraFieldCount; ++f) fields[f]->Format(L"field %d \"\\ 카메라", f);
  device.VideoFormat = L"not for the player";

  Json::Value cameras;
  cameras.append(BuildPlayerCamera(device));
  cameras.append(BuildPlayerCamera(device));
  const std::string text = BuildPlayerCommandLine(cameras, L"kr");

  RecordingList list;
  CString language = L"jp";
  ASSERT_EQ(ParsePlayerCommandLine(CString(orvo::platform::NarrowToWide(text)), &list, &language), 1);
  EXPECT_EQ(language, L"kr");
  ASSERT_EQ(list.cameras.size(), 2u);
  for (const auto& camera : list.cameras) {
    for (int f = 0; f < kCameraFieldCount; ++f) EXPECT_EQ(camera[f], *fields[f]) << kPlayerCameraKeys[f];
  }
}

}  // namespace
