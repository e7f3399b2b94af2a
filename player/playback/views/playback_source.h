// Where a video request's bytes come from: the recorder's database CGI
// over HTTP, or the relay server, which is asked with RELAY_CMD_GET_IMAGES
// and the request text, sends the stream as one message per piece (each
// acknowledged with RELAY_CMD_ACK) and is told RELAY_CMD_STOP_IMAGES at
// the end.
#pragma once

#include <cstdint>
#include <memory>

#include "player/playback/views/playback_shared.h"

class PlaybackSource {
 public:
  virtual ~PlaybackSource() = default;
  // Up to `capacity` bytes: the count read, 0 at the end of the stream,
  // -1 when reading failed.
  virtual int Read(uint8_t* buffer, int capacity) = 0;
};

struct PlaybackSourceOpening {
  std::unique_ptr<PlaybackSource> source;  // null when the request failed
  int status = PLAYBACK_END_NO_CONNECTION;  // HTTP status or relay result code
};

PlaybackSourceOpening OpenHttpPlayback(const PlaybackRequest& request);
PlaybackSourceOpening OpenRelayPlayback(const PlaybackRequest& request);
