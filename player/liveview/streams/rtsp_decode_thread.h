// The decode thread of an H.264 view over RTSP: takes the units the RTSP
// library's frame callback queued (LiveStreamContext's queue), waits for
// the parameter sets, decodes and renders each picture and posts
// WM_FRAME_RENDERED (0, 0). When it ends by itself (a decoder or renderer
// failure) while its slot is still alive, it posts WM_LIVE_RTSP_STATUS
// (0, the connections given back so far), so the view reconnects as for
// a lost connection.
#pragma once

#include "platform/base/wintypes.h"

// The largest unit the loop takes (its unit buffer); longer ones are
// skipped whole.
constexpr int RTSP_UNIT_BUFFER_SIZE = 524288;
// Pause when the queue is empty.
constexpr DWORD RTSP_QUEUE_POLL_MS = 20;

// Thread procedure (LiveThreadStart*, of which it reads the context, the
// lease, the camera name and the face name).
UINT RtspDecodeThread(LPVOID start);
