/*
 * Checks the device form's values and converts them to and from a device record. CheckDeviceForm
 * runs its checks in a fixed order and stops at the first failure, which DeviceFormProblemText
 * turns into a message. DeviceFormFromRecord and ApplyDeviceForm move values between the record
 * and the form. The flags are "true"/"false" texts on the record and 0/1 on the form.
 */
#include "devicemanager/devices/records/device_form.h"

#include <cwchar>

#include "devicemanager/resources/resource.h"
#include "platform/base/resources.h"

namespace {

bool InPortRange(const CString& text) {
  // wcstol reads only the leading digits, so "8080x" passes as 8080. Empty or non-numeric text
  // gives 0 and fails.
  const long value = std::wcstol(text, nullptr, 10);
  return value >= 1 && value <= 65535;
}

CString OwnString(UINT id) {
  const wchar_t* text = orvo::platform::FindString(AfxGetInstanceHandle(), id);
  return text ? text : L"";
}

}  // namespace

std::optional<DeviceFormProblem> CheckDeviceForm(const DeviceFormValues& f) {
  const bool device = f.connectTo == 0;
  const bool server = f.connectTo == 1;
  if (f.name.IsEmpty()) return DeviceFormProblem{IDS_CANNOT_BE_EMPTY, 10311, IDC_DEVICE_NAME};
  if (device && f.address.IsEmpty()) return DeviceFormProblem{IDS_CANNOT_BE_EMPTY, IDS_ADDRESS, IDC_DEVICE_ADDRESS};
  if (device && f.webPort.IsEmpty()) return DeviceFormProblem{IDS_CANNOT_BE_EMPTY, IDS_WEB_PORT, IDC_WEB_PORT};
  // The range checks run in either connection mode. In server mode an empty web port therefore
  // fails here as invalid rather than as empty.
  if (!InPortRange(f.webPort)) return DeviceFormProblem{IDS_INVALID_WEB_PORT, 0, IDC_WEB_PORT};
  if (device && f.rtspPort.IsEmpty()) return DeviceFormProblem{IDS_CANNOT_BE_EMPTY, IDS_RTSP_PORT, IDC_RTSP_PORT};
  if (!InPortRange(f.rtspPort)) return DeviceFormProblem{IDS_INVALID_RTSP_PORT, 0, IDC_RTSP_PORT};
  if (server && f.serverAddress.IsEmpty()) {
    return DeviceFormProblem{IDS_CANNOT_BE_EMPTY, IDS_ADDRESS, IDC_SERVER_ADDRESS};
  }
  if (server && f.macAddress.IsEmpty()) {
    return DeviceFormProblem{IDS_CANNOT_BE_EMPTY, IDS_MAC_ADDRESS, IDC_MAC_ADDRESS};
  }
  // In any mode, a MAC address that contains ':' or '-' is rejected, so only forms without
  // separators pass.
  if (f.macAddress.Find(L':') >= 0 || f.macAddress.Find(L'-') >= 0) {
    return DeviceFormProblem{IDS_INVALID_MAC, 0, IDC_MAC_ADDRESS};
  }
  return std::nullopt;
}

CString DeviceFormProblemText(const DeviceFormProblem& problem, const CString& cameraName) {
  const CString message = OwnString(problem.messageId);
  if (problem.argumentId == 0) return message;
  CString text;
  // Argument 10311 is filled with the caller's localised camera name; any other nonzero argument
  // is looked up in the string table.
  text.Format(message, (problem.argumentId == 10311 ? cameraName : OwnString(problem.argumentId)).GetString());
  return text;
}

DeviceFormValues DeviceFormFromRecord(const DeviceRecord& d) {
  DeviceFormValues f;
  f.name = d.Name;
  f.address = d.Url;
  f.webPort = d.Port;
  f.rtspPort = d.RtspPort;
  f.id = d.UserId;
  f.password = d.Password;
  f.stream = d.DefaultResolution;
  f.connectTo = IsTrueText(d.UseStreamingServer) ? 1 : 0;
  f.serverAddress = d.StreamingServerIP;
  f.macAddress = d.MacAddress;
  f.panTilt = IsTrueText(d.PanTiltSupport) ? 1 : 0;
  f.zoom = IsTrueText(d.ZoomSupport) ? 1 : 0;
  // Only a PresetNo of exactly "10" ticks the preset box, and ApplyDeviceForm writes back either
  // "10" or "0".
  f.preset = d.PresetNo == L"10" ? 1 : 0;
  return f;
}

void ApplyDeviceForm(const DeviceFormValues& f, DeviceRecord& d) {
  d.Name = f.name;
  d.Url = f.address;
  d.Port = f.webPort;
  d.RtspPort = f.rtspPort;
  d.UserId = f.id;
  d.Password = f.password;
  d.DefaultResolution = f.stream;
  d.UseStreamingServer = f.connectTo == 1 ? L"true" : L"false";
  d.StreamingServerIP = f.serverAddress;
  d.MacAddress = CString(f.macAddress).MakeUpper();
  d.PanTiltSupport = f.panTilt ? L"true" : L"false";
  d.ZoomSupport = f.zoom ? L"true" : L"false";
  // AuxSupport has no form field of its own and follows the zoom flag.
  d.AuxSupport = d.ZoomSupport;
  d.PresetNo = f.preset ? L"10" : L"0";
}
