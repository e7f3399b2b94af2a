// A stream of bytes that a worker reads piece by piece: a camera's live
// stream, a recorder's blocks, over HTTP (http_stream_source.h) or through
// the relay server (relay_stream_source.h).
//
// Threads: used by the one worker that opened it, whose alive flag also
// ends a read that waits (the platform's network calls give up once it is
// cleared). The worker owns it; deleting it ends the stream.
#pragma once

#include <cstdint>

class StreamSource {
 public:
  virtual ~StreamSource() = default;
  // What has arrived, at most `capacity` bytes, waiting for the first byte:
  // the number read; 0 when nothing more came (HTTP: nothing available, the
  // relay's raw bytes: the server closed); -1 when the stream failed, timed
  // out or the worker was stopped.
  virtual int Read(uint8_t* buffer, int capacity) = 0;
};
