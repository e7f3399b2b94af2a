// Where the stream thread's bytes come from: the camera's CGI over HTTP or
// the relay server's live messages (RELAY_CMD_START_LIVE, then one message
// per piece of the stream; RELAY_CMD_STOP_LIVE at the end when the camera's
// relay takes messages).
#pragma once

#include <memory>

#include "player/core/stream_source.h"
#include "player/liveview/streams/h264_stream_thread.h"

// The outcome of opening a source.
struct LiveSourceOpening {
  std::unique_ptr<StreamSource> source;  // null when it did not open
  bool refused = false;                  // null and refused: post WM_STREAM_ENDED (2, code); null else: end silently
  int code = 0;
};

LiveSourceOpening OpenHttpLiveSource(const LiveThreadStart& start);
LiveSourceOpening OpenRelayLiveSource(const LiveThreadStart& start);
