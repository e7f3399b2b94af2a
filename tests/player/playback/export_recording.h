// The recording the export tests take from the recorder fake: a video
// recorder's minute and a half on 2024-03-05 from 08:00:00, five frames a
// second, and what a one-minute export from its start writes.
#pragma once

#include <cstdint>

#include "peers/synthetic_recording.h"

namespace orvo::test {

constexpr int32_t kExportDay = 1709596800;               // 2024-03-05 00:00:00 UTC
constexpr int32_t kExportStart = kExportDay + 8 * 3600;  // recorded 08:00:00 to 08:01:30
constexpr int kOneMinuteExportFrames = 61 * 5;           // 08:00:00 to 08:01:00 inclusive, five a second

inline const SyntheticRecording& ExportRecording() {
  static const SyntheticRecording recording(
      {.video = true, .stretches = {{kExportStart, kExportStart + 90, false}}});
  return recording;
}

}  // namespace orvo::test
