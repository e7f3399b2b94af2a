// The camera side of the soak run, in a process of its own so that the
// player's process holds only the player: 16 simulated H.264 cameras (13
// over HTTP, 2 through the relay server, 1 over RTSP), each behind a fault
// gate, and the schedule that drops, stalls and restarts them.
//
// It writes lines to `events`:
//   CAMERAS <command line JSON>      once, when the cameras listen
//   FAULT <camera> <kind> <seconds>  a fault starts (kind: drop, stall,
//                                    restart; the outage it lasts)
//   BACK <camera> <nanoseconds>      the camera is back (steady clock)
// starts the schedule when `control` brings a byte (every tile plays) and
// ends when `control` closes.
#pragma once

namespace orvo::bench {

constexpr int kSoakCameras = 16;

// Runs until `control` reads end of file; the process's exit status.
int RunSoakCameras(int events, int control);

}  // namespace orvo::bench
