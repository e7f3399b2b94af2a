// libFuzzer target: the search tool's WM_COPYDATA report, taken into a
// device form against a small device list.
#include <cstddef>
#include <cstdint>

#include "devicemanager/programs/parsers/search_tool_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DeviceRecord* head = nullptr;
  DeviceTexts texts;
  texts.values[0] = L"Cam";
  AppendDeviceToList(&head, texts);
  COPYDATASTRUCT copy{COPYDATA_SEARCH_DEVICE, static_cast<DWORD>(size),
                      const_cast<void*>(static_cast<const void*>(data))};
  DeviceFormValues form;
  TakeSearchToolDevice(&copy, &head, &form);
  ClearDeviceList(&head);
  return 0;
}
