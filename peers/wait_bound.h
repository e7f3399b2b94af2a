// How long a test waits, by default, for something that should happen: a
// window message, a picture, a peer's request, a program's line or end.
// Sanitizer builds run many tests side by side, often beside other builds,
// so a condition that takes milliseconds alone can take tens of seconds
// there. A passing test never waits the bound out; only a failing one pays
// for it.
#pragma once

#include <chrono>

namespace orvo::test {

inline constexpr std::chrono::seconds kConditionWait{60};

}  // namespace orvo::test
