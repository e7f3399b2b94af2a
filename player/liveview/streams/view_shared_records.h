// What a live view shares with its stream and decode threads: the numbers
// of the view's options, which the threads test in the option word, and
// the statistics counts they write. The view (views/liveview_wnd.h) and the
// threads both include this; it includes nothing of either.
#pragma once

#include <atomic>

// Options: option n is bit n-1 of the option word.
constexpr int OPTION_CAMERA_NAME = 1;   // the camera's name; the RTSP loop also counts for the statistics
constexpr int OPTION_FRAME_RATE = 2;    // the statistics text
constexpr int OPTION_TEMPERATURE = 3;   // temperature text and icon
constexpr int OPTION_STATE_TEXT = 4;    // the state text
constexpr int OPTION_EVENT_ICONS = 5;   // event icons and event timers
constexpr int OPTION_CENTRED_TEXT = 6;  // the renderer's centred text line

// Statistics counts of a view, written by its stream threads and read and
// reset by the statistics timer; shared so a thread may outlive the view.
struct ViewCounters {
  std::atomic<long long> bytes{0};
  std::atomic<int> frames{0};
  std::atomic<int> decodedFrames{0};
  void Reset() {
    bytes = 0;
    frames = 0;
    decodedFrames = 0;
  }
};
