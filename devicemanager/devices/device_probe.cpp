/*
 * Probes the reachability of the shown page's devices on worker threads and folds each answer back
 * into the list. StartReachabilityProbe copies what a thread needs into a heap ProbeRequest.
 * ProbeThread takes and frees that request, tries a TCP connect and sends the result to the
 * window. ApplyProbeResult then matches the answered node pointer against the page that is shown
 * now.
 */
#include "devicemanager/devices/device_probe.h"

#include "devicemanager/devices/device_pages.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/net/stream_socket.h"

bool StartReachabilityProbe(const CString& address, int port, DWORD timeoutMs, HWND window, UINT message,
                            const DeviceRecord* device) {
  // The request is freed here only when no thread started; otherwise ProbeThread owns it and frees
  // it.
  auto* request = new ProbeRequest{port, window, message, device, timeoutMs, address};
  if (AfxBeginThread(&ProbeThread, request)) return true;
  delete request;
  return false;
}

UINT ProbeThread(LPVOID param) {
  // The request is copied before the heap block is freed, so the address text outlives the block.
  const ProbeRequest request = *static_cast<ProbeRequest*>(param);
  delete static_cast<ProbeRequest*>(param);
  LPARAM answer = -1;
  // wcstol gives 0 for text that is not a number, so such a port, like any port outside 1-65535,
  // answers -1 without a connect.
  if (request.port > 0 && request.port <= 0xFFFF) {
    orvo::net::StreamSocket socket;
    if (socket.Connect(orvo::platform::WideToNarrow(request.address.str()), static_cast<WORD>(request.port),
                       request.timeoutMs)) {
      answer = 1;
    }
  }
  if (IsWindow(request.window)) {
    SendMessageW(request.window, request.message, reinterpret_cast<WPARAM>(request.device), answer);
  }
  return 0;
}

int ProbeVisibleDevices(DeviceRecord* const* head, int page, HWND window) {
  int started = 0;
  for (const DeviceRecord* device : DevicesOfPage(head, page)) {
    if (!IsReachedDirectly(*device)) continue;
    const int port = static_cast<int>(std::wcstol(device->Port, nullptr, 10));
    started += StartReachabilityProbe(device->Url, port, PROBE_TIMEOUT_MS, window, WM_PROBE_RESULT, device);
  }
  return started;
}

int ApplyProbeResult(DeviceRecord* const* head, int page, WPARAM device, LPARAM answer) {
  const auto* node = reinterpret_cast<const DeviceRecord*>(device);
  const std::vector<DeviceRecord*> shown = DevicesOfPage(head, page);
  for (std::size_t row = 0; row < shown.size(); ++row) {
    if (shown[row] != node) continue;
    shown[row]->ProbeStatus = answer == 1 ? L"ON" : L"OFF";
    // Row 3 of page 2 gives device index 35. An answer for a node that is no longer on the shown
    // page changes nothing.
    return DeviceIndexOfRow(page, static_cast<int>(row));
  }
  return -1;
}
