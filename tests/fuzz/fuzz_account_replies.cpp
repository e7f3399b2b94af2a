// libFuzzer target: account service replies as the sign-in, the sign-out
// and the device list read them. Nothing may throw, crash or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devicemanager/account/parsers/api_reply.h"
#include "devicemanager/account/parsers/device_list_reply.h"
#include "platform/base/debug_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    orvo::platform::SetDebugOutputSink([](const std::wstring&) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  orvo::devmgr::ReadAccountReply(text, API_SIGN_IN);
  orvo::devmgr::ReadAccountReply(text, API_SIGN_OUT);
  DeviceRecord* head = nullptr;
  ParseDeviceList(text, &head);
  ClearDeviceList(&head);
  return 0;
}
