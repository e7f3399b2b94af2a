// Work that threads hand to the UI thread many times a second (the posted
// messages, the presents of surfaces that workers drew), run in batches
// (internal to the layer).
#pragma once

#include <chrono>

namespace orvo::ui {

// While requests come more often than this, the UI thread runs them
// together once per period instead of waking for each: 16 live views ask
// about 800 times a second (a present and a message per picture), and on a
// virtual machine each wake-up of the UI thread costs more CPU than the
// work it does. Only while more than one worker thread asks: one alone (a
// playback view waiting for each picture to be taken) would be held to one
// request a period. A request after a quiet spell runs at once.
inline constexpr std::chrono::milliseconds kUiBatchPeriod{10};

// Has the UI thread run `work` soon, once however often it was asked
// before it ran. Any thread may call it; nothing happens without an
// application object.
void RequestUiWork(void (*work)());

// Test seam: whether the UI thread is running requests on its tick now.
bool UiBatchTickingForTesting();

}  // namespace orvo::ui
