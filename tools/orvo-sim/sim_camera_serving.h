// How a simulated camera answers: its live H.264 stream, painted and
// encoded as it goes out (one encoder per viewer, idle without one), its
// analytics stream, storage status and control CGI over HTTP, and the same
// through the relay server for the cameras behind it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "peers/fake_http_camera.h"
#include "peers/fake_relay_server.h"
#include "tools/orvo-sim/sim_camera.h"

namespace sim {

struct LiveOptions {
  int width = 640;
  int height = 360;
  std::chrono::milliseconds frameGap{40};
};

// The control CGI of `camera` on its HTTP server (both outlive the
// server's connections): commands and the output names.
void ServeControlOnHttp(SimCamera& camera, orvo::test::FakeHttpCamera& server);
// Its live stream, analytics stream and storage status.
void ServeLiveOnHttp(SimCamera& camera, orvo::test::FakeHttpCamera& server, const LiveOptions& options);

// The live streams, camera control and storage status of `cameras` behind
// the relay server; requests name their camera by MAC address (the first
// camera answers those that name none it knows).
void ServeOnRelay(const std::vector<SimCamera*>& cameras, orvo::test::FakeRelayServer& relay,
                  const LiveOptions& options);

}  // namespace sim
