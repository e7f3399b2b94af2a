#include "bench/soak_cameras.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "bench/fault_gate.h"
#include "bench/soak_schedule.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace orvo::bench {

namespace {

using Clock = std::chrono::steady_clock;

void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Puts a gate in front of the camera's port named `key` (a "0" or a
// missing port stays as it is).
void GatePort(Json::Value& camera, const char* key, std::vector<std::unique_ptr<FaultGate>>& gates) {
  const int port = std::atoi(camera.get(key, "0").asCString());
  if (port <= 0 || port == 554) return;  // 554: named, never asked (the stream answers over HTTP)
  gates.push_back(std::make_unique<FaultGate>(port));
  camera[key] = std::to_string(gates.back()->port());
}

// Waits until `deadline` or the end of `control`; false at the end.
bool WaitUntil(Clock::time_point deadline, int control) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  pollfd p{control, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left))) <= 0) return true;
  char byte;
  return ::read(control, &byte, 1) > 0;
}

}  // namespace

int RunSoakCameras(int events, int control) {
  SimOptions options;
  options.mjpegCameras = 0;
  options.relayCameras = 2;
  options.rtspCameras = 1;
  options.h264Cameras = kSoakCameras - options.relayCameras - options.rtspCameras;
  std::unique_ptr<SimCameras> sim;
  try {
    sim = std::make_unique<SimCameras>(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soak cameras: %s\n", e.what());
    return 1;
  }
  // Every camera reached only through its gates.
  Json::Value commandLine = sim->CommandLine();
  std::vector<std::vector<std::unique_ptr<FaultGate>>> gates(kSoakCameras);
  for (int i = 0; i < kSoakCameras; ++i) {
    Json::Value& camera = commandLine["Cameras"][i];
    for (const char* key : {"Port", "RtspPort", "StreamingServerPort"}) GatePort(camera, key, gates[i]);
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  WriteLine(events, "CAMERAS " + Json::writeString(writer, commandLine));
  // The schedule starts when the player says every tile plays.
  char go;
  if (::read(control, &go, 1) <= 0) return 0;

  const Clock::time_point start = Clock::now();
  const auto at = [&](double seconds) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  };
  // Faults of different cameras overlap: the next event is the next
  // fault's start or the earliest end of a running outage.
  std::vector<SoakFault> running;
  SoakFault next = ScheduledFault(0);
  for (std::size_t n = 0;;) {
    const auto ending = std::min_element(running.begin(), running.end(), [](const SoakFault& a, const SoakFault& b) {
      return a.start + a.outage < b.start + b.outage;
    });
    char line[96];
    if (ending != running.end() && ending->start + ending->outage <= next.start) {
      if (!WaitUntil(at(ending->start + ending->outage), control)) break;
      for (auto& gate : gates[ending->camera]) gate->SetState(FaultGate::State::Open);
      std::snprintf(line, sizeof line, "BACK %d %lld", ending->camera,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count()));
      running.erase(ending);
    } else {
      if (!WaitUntil(at(next.start), control)) break;
      for (auto& gate : gates[next.camera]) gate->SetState(next.state);
      std::snprintf(line, sizeof line, "FAULT %d %s %.1f", next.camera, FaultName(next.state), next.outage);
      running.push_back(next);
      next = ScheduledFault(++n);
    }
    WriteLine(events, line);
  }
  gates.clear();
  sim.reset();
  return 0;
}

}  // namespace orvo::bench
