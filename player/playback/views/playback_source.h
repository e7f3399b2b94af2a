// Where a video request's bytes come from: the recorder's database CGI
// over HTTP, or the relay server, which is asked with RELAY_CMD_GET_IMAGES
// and the request text, sends the stream as one message per piece (each
// acknowledged with RELAY_CMD_ACK) and is told RELAY_CMD_STOP_IMAGES at
// the end. A relay server without messages sends the raw stream.
#pragma once

#include <memory>

#include "player/core/stream_source.h"
#include "player/playback/views/playback_shared.h"

struct PlaybackSourceOpening {
  std::unique_ptr<StreamSource> source;     // null when the request failed
  int status = PLAYBACK_END_NO_CONNECTION;  // HTTP status or relay result code
};

PlaybackSourceOpening OpenHttpPlayback(const PlaybackRequest& request);
PlaybackSourceOpening OpenRelayPlayback(const PlaybackRequest& request);
