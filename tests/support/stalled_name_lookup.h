// Host names whose lookup never answers, as when the name server is out of
// reach, for tests of what a stop does meanwhile. The test program's own
// getaddrinfo stands in front of the C library's (for our code, libcurl and
// FFmpeg alike): a name in the domain "stalled.invalid" waits while a
// `StalledNameLookups` is in scope and then fails; every other name goes
// to the C library.
#pragma once

namespace orvo::test {

class StalledNameLookups {
 public:
  StalledNameLookups();
  // Lets every held lookup fail and waits until each has returned.
  ~StalledNameLookups();
  StalledNameLookups(const StalledNameLookups&) = delete;
  StalledNameLookups& operator=(const StalledNameLookups&) = delete;

  // Waits until `count` lookups are held (false after the tests' usual
  // bound).
  bool WaitForHeld(int count) const;
};

}  // namespace orvo::test
