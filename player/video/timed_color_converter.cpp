/*
 * Wraps the base conversion in a steady-clock measurement and adds up the seconds across calls,
 * whatever status the base returns.
 */
#include "player/video/timed_color_converter.h"

#include <chrono>

UMC::Status TimedColorConverter::GetFrame(UMC::MediaData* in, UMC::MediaData* out) {
  const auto start = std::chrono::steady_clock::now();
  const UMC::Status status = UMC::VideoProcessing::GetFrame(in, out);
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status;
}
