// Status values of the video kit and the renderers. Callers compare them
// with these numbers, so they are fixed.
#pragma once

namespace UMC {

using Status = int;

constexpr Status kStatusOk = 0;
constexpr Status kStatusFailed = -999;           // any other failure
constexpr Status kStatusNotInitialized = -998;   // the renderer (or decoder) is not initialised
constexpr Status kStatusNeedMoreData = -996;     // the decoder needs more data, no picture
constexpr Status kStatusNullPointer = -995;      // a missing or wrong object
constexpr Status kStatusTimeout = -987;          // a renderer wait of 320 ms ran out
constexpr Status kStatusNeedMoreDataAlt = -897;  // the RTSP loop treats it as -996
constexpr Status kStatusEndOfStream = -895;
constexpr Status kStatusSurfaceNotLocked = -883;
constexpr Status kStatusUnsupportedFormat = -882;
constexpr Status kStatusNoDecoder = -879;

}  // namespace UMC
