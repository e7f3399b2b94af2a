// The device search tool's report of a picked device: the WM_COPYDATA block
// it sends to the device manager's window (dwData 1).
#pragma once

#include <cstddef>

#include "devicemanager/devices/records/device_form.h"
#include "devicemanager/devices/records/device_record.h"
#include "platform/base/wintypes.h"

constexpr ULONG_PTR COPYDATA_SEARCH_DEVICE = 1;

struct SearchToolDevice {
  CString address;  // bytes 12-79, system code page, zero-terminated
  int webPort = 0;  // bytes 80-81, big-endian
  int rtspPort = 0; // bytes 82-83, big-endian
  CString name;     // from byte 86, UTF-16LE, zero-terminated
};

// False for a block shorter than 88 bytes, an address without its zero
// within bytes 12-79, or a name without its zero character in the block.
bool ParseSearchToolDevice(const void* data, std::size_t size, SearchToolDevice& device);

// `name` when no device has it, else "name (2)", "name (3)", ...
CString UniqueDeviceName(DeviceRecord* const* head, const CString& name);

// What the window does with WM_COPYDATA: with a device form open
// (`form` not null) and a well-formed report, the form takes the unique
// name, the address and the two ports; returns 1, else 0.
LRESULT TakeSearchToolDevice(const COPYDATASTRUCT* copy, DeviceRecord* const* head, DeviceFormValues* form);
