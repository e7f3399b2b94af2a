/*
 * Holds process-wide network settings: a lazily loaded CA bundle path guarded by a mutex, and
 * atomic test seams that scale and cap time-outs and set the HTTP wait step.
 */
#include "platform/net/net_settings.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/base/mutex.h"

namespace orvo::net {

namespace {

orvo::platform::Mutex g_mutex;
bool g_caLoaded GUARDED_BY(g_mutex) = false;
std::string g_caBundle GUARDED_BY(g_mutex);
std::atomic<DWORD> g_timeoutLimit{0};
std::atomic<DWORD> g_timeoutDivisor{1};
std::atomic<int> g_httpWaitStepMs{100};

}  // namespace

void SetCaBundle(const std::string& path) {
  orvo::platform::MutexLock lock(g_mutex);
  g_caBundle = path;
  g_caLoaded = true;
}

std::string CaBundle() {
  orvo::platform::MutexLock lock(g_mutex);
  if (!g_caLoaded) {
    // The environment is read only on the first call, and only if SetCaBundle has not run first,
    // so an explicit path wins.
    if (const char* fromEnvironment = std::getenv("ORVO_CA_BUNDLE")) g_caBundle = fromEnvironment;
    g_caLoaded = true;
  }
  return g_caBundle;
}

void LimitTimeoutsForTests(DWORD ms) { g_timeoutLimit = ms; }

int HttpWaitStepMs() { return g_httpWaitStepMs.load(std::memory_order_relaxed); }

void SetHttpWaitStepForTesting(int ms) { g_httpWaitStepMs = ms; }

void ScaleTimeoutsForTests(DWORD divisor) { g_timeoutDivisor = divisor > 0 ? divisor : 1; }

DWORD EffectiveTimeout(DWORD ms) {
  // With divisor 1000, 30000 becomes 30 and 500 is floored to 1, while 0 stays "none". A limit of
  // 20 then caps 30 to 20 and turns 0 into 20.
  if (ms != 0) ms = std::max<DWORD>(1, ms / g_timeoutDivisor.load());
  const DWORD limit = g_timeoutLimit.load();
  if (limit == 0) return ms;
  return (ms == 0 || ms > limit) ? limit : ms;
}

}  // namespace orvo::net
