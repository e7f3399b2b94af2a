// The camera simulator's cameras in a benchmark's peer process
// (bench/peer_process.h): the child says "CAMERAS <the player's command
// line>" on its events pipe and serves until the parent closes the control
// pipe.
#pragma once

#include <unistd.h>

#include <string>

#include <json/json.h>

#include "tools/orvo-sim/sim_cameras.h"

namespace orvo::bench {

// The child's part: serves the cameras `options` name.
inline int ServeSimCameras(const SimOptions& options, int events, int control) {
  SimCameras sim(options);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  const std::string line = "CAMERAS " + Json::writeString(writer, sim.CommandLine()) + "\n";
  if (::write(events, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  char byte;
  while (::read(control, &byte, 1) > 0) {
  }
  return 0;
}

// The parent's part: the command line the child said, empty when it said
// none (it did not start).
inline std::string ReadSimCommandLine(int events) {
  std::string line;
  char c;
  while (::read(events, &c, 1) == 1 && c != '\n') line += c;
  return line.rfind("CAMERAS ", 0) == 0 ? line.substr(8) : std::string();
}

}  // namespace orvo::bench
