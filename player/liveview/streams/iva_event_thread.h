// The analytics stream of an H.264 live view: reads "user/iva-event.cgi"
// of the camera and puts each complete report into the view's
// IvaMetadataStore (under the store's lock), posting WM_IVA_EVENT to the
// view's parent for each analytics event, the first 64 of a report (wParam:
// object id in the high 16 bits, type in the low 16 bits).
//
// It runs on the slot of the view's current stream reader and ends with it
// (the lease is shared and bound as its alive flag, never released here:
// the stop reaches its blocking reads), when the view's window goes,
// on a wrong header, an over-long payload, five empty reads in a row or an
// HTTP failure. It holds the view's shared context, so the store outlives
// it.
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "player/liveview/streams/live_stream_context.h"
#include "player/video/thread_slot_table.h"

constexpr UINT WM_IVA_EVENT = 9524;

struct IvaThreadStart {
  std::shared_ptr<LiveStreamContext> context;
  SlotLease lease;
  CString hostPort;  // "host:port" of the camera
  CString userId, password;
  HWND parent = nullptr;  // the cell that gets WM_IVA_EVENT
};

// Thread procedure (IvaThreadStart*, freed here).
UINT IvaEventThread(LPVOID start);
