// RTSP client library of the H.264 views: one connection per Connect, each
// with a thread of its own that receives the stream (RTP over the RTSP TCP
// connection) and hands every access unit to the frame callback.
//
// What a caller may rely on:
// - The frame callback gets one unit per call in Annex B form, every NAL
//   unit behind a 4-byte start code. The parameter sets come first, each
//   as a unit of its own (taken from the session description when the
//   server sends none in-band), then whole access units; pictures before
//   the first IDR picture are dropped, and parameter sets that travel
//   in-band are split off into units of their own again.
// - The status callback says the connection was refused or lost (value:
//   401 for a refused login, 404 for an unknown stream, else 0); the
//   connection's thread then ends, nothing reconnects by itself. A server
//   that answers past the bounds of server_stream_check.h, or does not set
//   the session up within kSetUpBound (rtsp_connection.h), counts as lost.
// - The keep-alive callback says the connection is alive: once the session
//   is set up, then at most every 5 seconds while data arrives.
// - Disconnect returns within about 100 ms whatever the server does, and no
//   callback of that connection runs after it returned.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

using RtspFrameCallback = void (*)(const BYTE* data, int size, int keyFrame, int width, int height, void* context);
using RtspStatusCallback = void (*)(int value, void* context);
using RtspAliveCallback = void (*)(void* context);
using RtspHandle = std::uintptr_t;

class CHaldrunRtsp {
 public:
  // The shared instance, counted: every GetInstance is matched by one
  // FreeInstance, and the last FreeInstance destroys it.
  static CHaldrunRtsp* GetInstance();
  static void FreeInstance();

  // Starts a connection to `url` ("rtsp://user:password@host:port/path",
  // user and password percent-encoded; `user` and `password` repeat them
  // and are not read). The tile values and the work buffer are not read.
  // Returns the handle for Disconnect, 0 without a URL or a thread.
  RtspHandle Connect(const char* url, const char* user, const char* password, int tile, int tileAgain,
                     RtspFrameCallback onFrame, RtspStatusCallback onStatus, RtspAliveCallback onAlive,
                     BYTE* workBuffer, void* context);

  // Ends the connection and waits for its thread; a handle this instance
  // did not give (or 0) is ignored. Called on the connection's own thread
  // (from a callback) it only asks the thread to end.
  void Disconnect(RtspHandle handle);

 private:
  CHaldrunRtsp() = default;
  ~CHaldrunRtsp();
};
