/*
 * Replaces getaddrinfo for the whole test program. Names in the stalled domain block on shared
 * state while a StalledNameLookups holds them, then fail with EAI_NONAME. Every other name goes to
 * the next getaddrinfo in link order. Held lookups count themselves in Holds and signal each
 * change, so WaitForHeld can see them arrive and the destructor can see them leave.
 */
#include "tests/support/stalled_name_lookup.h"

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "peers/wait_bound.h"

namespace {

constexpr char kStalledDomain[] = "stalled.invalid";
// A lookup is never held longer than this, so a test that fails before
// its scope ends cannot leave threads behind for good.
constexpr auto kLongestHold = std::chrono::seconds(60);

struct Holds {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  int waiting = 0;
};

Holds& State() {
  static Holds* holds = new Holds;  // never destroyed: lookups may outlive main
  return *holds;
}

bool IsStalled(const char* name) {
  const size_t length = std::strlen(name), domain = sizeof kStalledDomain - 1;
  if (length < domain || std::strcmp(name + length - domain, kStalledDomain) != 0) return false;
  // The suffix must be the whole name or follow a dot: "a.stalled.invalid" matches,
  // "astalled.invalid" does not.
  return length == domain || name[length - domain - 1] == '.';
}

}  // namespace

extern "C" int getaddrinfo(const char* name, const char* service, const addrinfo* hints, addrinfo** result) {
  if (name && IsStalled(name)) {
    Holds& holds = State();
    std::unique_lock lock(holds.mutex);
    ++holds.waiting;
    holds.changed.notify_all();
    // With no StalledNameLookups in scope, holding is false and the lookup fails at once.
    holds.changed.wait_for(lock, kLongestHold, [&] { return !holds.holding; });
    --holds.waiting;
    holds.changed.notify_all();
    return EAI_NONAME;
  }
  using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  // Resolved once, on the first lookup of any other name.
  static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return next(name, service, hints, result);
}

namespace orvo::test {

StalledNameLookups::StalledNameLookups() {
  std::lock_guard lock(State().mutex);
  State().holding = true;
}

StalledNameLookups::~StalledNameLookups() {
  Holds& holds = State();
  std::unique_lock lock(holds.mutex);
  holds.holding = false;
  holds.changed.notify_all();
  // Returns once every held lookup has counted itself out, or after kLongestHold.
  holds.changed.wait_for(lock, kLongestHold, [&] { return holds.waiting == 0; });
}

bool StalledNameLookups::WaitForHeld(int count) const {
  Holds& holds = State();
  std::unique_lock lock(holds.mutex);
  return holds.changed.wait_for(lock, kConditionWait, [&] { return holds.waiting >= count; });
}

}  // namespace orvo::test
