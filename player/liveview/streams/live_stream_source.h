// Where the stream thread's bytes come from: the camera's CGI over HTTP or
// the relay server's live messages.
#pragma once

#include <cstdint>
#include <memory>

#include "player/liveview/streams/h264_stream_thread.h"

class LiveStreamSource {
 public:
  virtual ~LiveStreamSource() = default;
  // Up to `capacity` bytes: the count read, 0 when nothing came, -1 when the
  // stream failed.
  virtual int Read(uint8_t* buffer, int capacity) = 0;
};

// The outcome of opening a source.
struct LiveSourceOpening {
  std::unique_ptr<LiveStreamSource> source;  // null when it did not open
  bool refused = false;  // null and refused: post WM_STREAM_ENDED (2, code); null else: end silently
  int code = 0;
};

LiveSourceOpening OpenHttpLiveSource(const LiveThreadStart& start);
LiveSourceOpening OpenRelayLiveSource(const LiveThreadStart& start);
