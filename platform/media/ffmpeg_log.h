// FFmpeg's own lines (a decoder's complaint about a unit, the RTSP
// demuxer's about a server, an encoder's summary) go through the
// program's diagnostics instead of straight to standard error: at level
// debug (fatal ones at warning), under the calling thread's subject,
// rate-limited, and with no user information in an address. They speak of
// a stream's inner details; when a camera shows nothing, the views say so
// in their own lines. Left on standard error they would fill it in a
// normal run: a camera that sends its parameter sets as units of their own
// before every key frame makes the decoder complain every time.
//
// FFmpeg's own level (av_log_set_level) still drops what it names.
//
// Thread-safe: the first call installs the routing for the process; later
// calls do nothing.
#pragma once

namespace orvo::platform {

void RouteFfmpegLog();

}  // namespace orvo::platform
