// Work that threads hand to the UI thread many times a second (the posted
// messages, the presents of surfaces that workers drew), run in batches
// (internal to the layer).
#pragma once

#include <chrono>

namespace orvo::ui {

// While requests come more often than every half of the short period, the
// UI thread runs them together once per period instead of waking for each:
// 16 live views ask about 800 times a second (a present and a message per
// picture), and on a virtual machine each wake-up of the UI thread costs
// more CPU than the work it does; each batch also pays for one paint and
// one flush of the window. The period is the long one (every picture of a
// camera at up to 50 a second reaches the screen) until a surface is drawn
// again before its last picture was presented; then the short one, for a
// while. A request after a quiet spell runs at once.
inline constexpr std::chrono::milliseconds kUiBatchPeriod{20};
inline constexpr std::chrono::milliseconds kUiBatchShortPeriod{10};
inline constexpr std::chrono::seconds kUiBatchShortFor{10};

// Has the UI thread run `work` soon, once however often it was asked
// before it ran. Any thread may call it; nothing happens without an
// application object.
void RequestUiWork(void (*work)());

// A worker drew a surface again before the UI thread presented the picture
// drawn before: batches run at the short period for a while.
void NotePresentOverrun();
// The period batches run at now.
std::chrono::milliseconds UiBatchPeriod();
// Test seam: forgets the overruns noted so far (the long period again).
void ForgetPresentOverrunsForTesting();

}  // namespace orvo::ui
