// Process-wide settings of the network layer.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace orvo::net {

// The file of trusted certificate authorities for HTTPS (PEM). Empty, the
// default, means the system's bundle; the environment variable
// ORVO_CA_BUNDLE, when set, gives the starting value. Certificate and host
// name checks are always on.
void SetCaBundle(const std::string& path);
std::string CaBundle();

// Test seam: every network time-out of the layer (HTTP and sockets) is cut
// to at most `ms`, so tests of stalls and time-outs run quickly. 0, the
// default, leaves the time-outs as the callers set them.
void LimitTimeoutsForTests(DWORD ms);
// Test seam: every network time-out the callers set is divided by
// `divisor` (to at least 1 ms), so a test of a stalled peer sees the
// callers' own time-outs at a small scale; 0, "no time-out", stays none.
// 1, the default, leaves them as set.
void ScaleTimeoutsForTests(DWORD divisor);
// `ms` after that scale and the limit (0, "no time-out", becomes the limit
// when one is set).
DWORD EffectiveTimeout(DWORD ms);

// The longest step of an HTTP transfer's wait on its socket: how late it
// notices a stop that nobody woke it for, and how often an idle stream
// wakes (an analytics stream sends a few records a second). 100 ms.
int HttpWaitStepMs();
// Test seam: sets that step.
void SetHttpWaitStepForTesting(int ms);

}  // namespace orvo::net
