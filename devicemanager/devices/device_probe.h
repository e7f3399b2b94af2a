// The reachability probe: one short thread per directly reached device of
// the shown page, which answers WM_PROBE_RESULT (wParam the device node, used
// only as an identity; lParam 1 reachable, -1 not) with SendMessageW.
#pragma once

#include "devicemanager/devices/records/device_record.h"
#include "platform/base/wintypes.h"
#include "platform/ui/window/messages.h"

constexpr UINT WM_PROBE_RESULT = 31024;
constexpr UINT PROBE_TIMER_ID = 31024;
constexpr UINT PROBE_PERIOD_MS = 10000;
constexpr DWORD PROBE_TIMEOUT_MS = 7000;

struct ProbeRequest {
  int port;
  HWND window;
  UINT message;
  const DeviceRecord* device;  // identity only, never read by the thread
  DWORD timeoutMs;
  CString address;
};

// Starts a probe thread; false when no thread could be started (the device
// then keeps its status).
bool StartReachabilityProbe(const CString& address, int port, DWORD timeoutMs, HWND window, UINT message,
                            const DeviceRecord* device);
// The thread: connects within the time-out (a refused connect answers at
// once). Takes ownership of its ProbeRequest.
UINT ProbeThread(LPVOID param);

// Probes every directly reached device of the page. Returns how many probes
// were started.
int ProbeVisibleDevices(DeviceRecord* const* head, int page, HWND window);

// Takes an answer: when `device` is one of the shown page's nodes its
// ProbeStatus becomes "ON" (1) or "OFF" (anything else) and its device index
// is returned; otherwise nothing changes and -1 is returned.
int ApplyProbeResult(DeviceRecord* const* head, int page, WPARAM device, LPARAM answer);
