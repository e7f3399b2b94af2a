// The soak run's fault schedule: one fault every kFaultGap seconds, the
// cameras in turn, so every camera fails once every 16 gaps (96 s); the
// kind cycles through drop, stall and restart and the outage between 4 and
// 15 s, differently for each camera and round. An outage always ends
// before the next fault starts.
#pragma once

#include <cstddef>

#include "bench/fault_gate.h"
#include "bench/soak_cameras.h"

namespace orvo::bench {

constexpr double kFirstFaultSeconds = 20;
constexpr double kFaultGap = 6;
constexpr double kLongestOutage = 15;
static_assert(kLongestOutage < kSoakCameras * kFaultGap, "a camera's outage ends before its next fault");

struct SoakFault {
  int camera = 0;
  FaultGate::State state = FaultGate::State::Drop;
  double start = 0;   // seconds after the cameras started
  double outage = 0;  // seconds
};

inline SoakFault ScheduledFault(std::size_t n) {
  const int camera = static_cast<int>(n % kSoakCameras), round = static_cast<int>(n / kSoakCameras);
  constexpr FaultGate::State kinds[] = {FaultGate::State::Drop, FaultGate::State::Stall, FaultGate::State::Down};
  SoakFault fault;
  fault.camera = camera;
  fault.state = kinds[(camera + round) % 3];
  fault.start = kFirstFaultSeconds + static_cast<double>(n) * kFaultGap;
  fault.outage = 4 + (camera * 7 + round * 5) % 12;
  return fault;
}

inline const char* FaultName(FaultGate::State state) {
  switch (state) {
    case FaultGate::State::Drop: return "drop";
    case FaultGate::State::Stall: return "stall";
    case FaultGate::State::Down: return "restart";
    case FaultGate::State::Open: break;
  }
  return "none";
}

}  // namespace orvo::bench
