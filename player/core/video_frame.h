// One queued H.264 access unit: the live view's RTSP queue and the export's
// frame list hold these.
#pragma once

#include <cstdlib>
#include <type_traits>

#include "platform/base/wintypes.h"

struct CVideoFrame {
  BYTE* Data;  // heap copy of the unit (std::malloc); whoever removes the entry frees it
  int Size;    // bytes of the unit
  int Extra;   // live queue: the frame's sequence number; export list: its codec kind
};

// Frees the data of every frame of `frames` and empties the array (any
// array of CVideoFrame with begin/end and RemoveAll or clear).
template <class FrameArray>
void FreeVideoFrames(FrameArray& frames) {
  for (CVideoFrame& frame : frames) {
    std::free(frame.Data);
    frame.Data = nullptr;
  }
  if constexpr (requires { frames.RemoveAll(); }) {
    frames.RemoveAll();
  } else {
    frames.clear();
  }
}
