// The first connection of an H.264 live view: the camera's streaming CGI
// over HTTP ("user/nph-Hstream.cgi"), or the relay server's live stream for
// a camera reached through it. The thread cuts the stream into media
// records, decodes and renders each picture at once, and tells the view by
// posted messages:
//   WM_FRAME_RENDERED (0, 0)         after every rendered picture
//   WM_REQUEST_DEVICE_STATUS (0, 0)  once, after the first one
//   WM_STREAM_ENDED (1, 0)           the stream ended after it had started
//   WM_STREAM_ENDED (2, code)        refused: HTTP status, relay
//                                    "RESULT_CODE", or 0
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "player/liveview/streams/live_stream_context.h"
#include "player/video/thread_slot_table.h"

// The start record of a view's stream or decode thread: a heap record
// filled by the view, owned and freed by the thread.
struct LiveThreadStart {
  std::shared_ptr<LiveStreamContext> context;
  SlotLease lease;
  CString hostPort;     // "host:port" of the camera
  CString streamQuery;  // "&profile=<profile>", or empty
  CString userId, password, cameraName, faceName;
  CString macAddress, profile;
  bool relayMode = false;      // UseStreamingServer is "true" or "yes"
  bool relayMessages = false;  // RelayEnabled is "true": stop the stream with a message
  CString relayAddress;
  int relayPort = 0;
};

// Size of one read: an HTTP read or one relay payload.
constexpr int LIVE_READ_BUFFER_SIZE = 524288;
// Empty reads in a row that end the stream.
constexpr int LIVE_EMPTY_READS_LIMIT = 5;

// Thread procedure (LiveThreadStart*). Exit code -1 when it ended before
// the stream started, else the last status (0 after a normal end, -999
// after a failed read).
UINT H264StreamThread(LPVOID start);
