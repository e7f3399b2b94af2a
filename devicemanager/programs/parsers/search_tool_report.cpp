/*
 * Parses the search tool's WM_COPYDATA report and fills an open device form from it.
 * ParseSearchToolDevice reads fields at fixed offsets in the block. UniqueDeviceName adds a number
 * suffix until no listed device has the name. TakeSearchToolDevice runs both and writes the
 * results into the form.
 */
#include "devicemanager/programs/parsers/search_tool_report.h"

#include <cstring>
#include <string>

#include "platform/base/textconv.h"

bool ParseSearchToolDevice(const void* data, std::size_t size, SearchToolDevice& device) {
  if (!data || size < 88) return false;
  const auto* bytes = static_cast<const BYTE*>(data);
  // The search covers bytes 12 to 79; if there is no zero among them, the parse fails.
  const void* end = std::memchr(bytes + 12, 0, 68);
  if (!end) return false;
  const auto addressLength = static_cast<std::size_t>(static_cast<const BYTE*>(end) - (bytes + 12));
  std::wstring name;
  bool terminated = false;
  // Reads little-endian 16-bit units from byte 86 on; a trailing odd byte is never read.
  for (std::size_t at = 86; at + 1 < size; at += 2) {
    const wchar_t unit = static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8));
    if (unit == 0) {
      terminated = true;
      break;
    }
    name += unit;
  }
  if (!terminated) return false;
  // Surrogate pairs of the UTF-16 text become one character here.
  std::wstring joined;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
      // For D83D followed by DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      joined += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00));
      ++i;
    } else {
      joined += c;
    }
  }
  device.address = CString(orvo::platform::NarrowToWide(
      std::string_view(reinterpret_cast<const char*>(bytes + 12), addressLength)));
  // Bytes 0x1F, 0x90 give port 8080.
  device.webPort = (bytes[80] << 8) | bytes[81];
  device.rtspPort = (bytes[82] << 8) | bytes[83];
  device.name = joined;
  return true;
}

CString UniqueDeviceName(DeviceRecord* const* head, const CString& name) {
  if (FindDeviceIndexByName(head, name) < 0) return name;
  CString candidate;
  for (int n = 2;; ++n) {
    // With "Cam" and "Cam (2)" both taken, the loop returns "Cam (3)".
    candidate.Format(L"%s (%d)", name.GetString(), n);
    if (FindDeviceIndexByName(head, candidate) < 0) return candidate;
  }
}

LRESULT TakeSearchToolDevice(const COPYDATASTRUCT* copy, DeviceRecord* const* head, DeviceFormValues* form) {
  if (!copy || copy->dwData != COPYDATA_SEARCH_DEVICE || !form) return 0;
  SearchToolDevice device;
  if (!ParseSearchToolDevice(copy->lpData, copy->cbData, device)) return 0;
  // Only the name is made unique; the address and ports are taken as reported, even when another
  // device already has them.
  form->name = UniqueDeviceName(head, device.name);
  form->address = device.address;
  form->webPort.Format(L"%d", device.webPort);
  form->rtspPort.Format(L"%d", device.rtspPort);
  return 1;
}
