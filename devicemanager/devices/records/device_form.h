// The device form's values and their checks, apart from its screen.
#pragma once

#include <optional>

#include "devicemanager/devices/records/device_record.h"
#include "platform/base/wintypes.h"

// Controls of the form that a failed check gives the focus to.
constexpr int IDC_DEVICE_NAME = 1015;
constexpr int IDC_DEVICE_ADDRESS = 1016;
constexpr int IDC_WEB_PORT = 1017;
constexpr int IDC_DEVICE_ID = 1018;
constexpr int IDC_RTSP_PORT = 1024;
constexpr int IDC_SERVER_ADDRESS = 1036;
constexpr int IDC_MAC_ADDRESS = 1037;

struct DeviceFormValues {
  CString name;
  CString address;
  CString webPort = L"80";
  CString rtspPort = L"554";
  CString id;
  CString password;
  CString stream = L"Secondary";
  int connectTo = 0;  // 0 the device itself, 1 the streaming server
  CString serverAddress;
  CString macAddress;
  int panTilt = 0;
  int zoom = 0;
  int preset = 0;
};

struct DeviceFormProblem {
  UINT messageId;   // string of the program's table
  UINT argumentId;  // 0, or what "%s" of message 109 names (10311: localised)
  int focus;        // control that takes the focus
};

// The nine checks in order; the first that fails, or none.
std::optional<DeviceFormProblem> CheckDeviceForm(const DeviceFormValues& form);
// The message of a failed check; `cameraName` is the localised text 10311.
CString DeviceFormProblemText(const DeviceFormProblem& problem, const CString& cameraName);

// The form filled from a device, and the device written back from a saved
// form.
DeviceFormValues DeviceFormFromRecord(const DeviceRecord& device);
void ApplyDeviceForm(const DeviceFormValues& form, DeviceRecord& device);
