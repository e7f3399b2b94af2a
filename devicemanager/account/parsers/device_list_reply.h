// Reading a device lookup reply into a device list.
#pragma once

#include <string_view>

#include "devicemanager/devices/records/device_record.h"

// Appends a node per usable entry of "camera_list". Returns 0, or -1 when
// the reply is not a JSON object or its "camera_list" is there but is not
// an array (with a diagnostic line). An entry that is not an object or has a
// member of another type than expected is skipped (with a diagnostic line).
int ParseDeviceList(std::string_view reply, DeviceRecord** head);
