// A display server of the test's own (Xvfb on a display number it picks
// itself), so a test can show windows on a real display and then cut it.
#pragma once

#include <sys/types.h>

#include <string>

namespace orvo::test {

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // False when the server could not be started (none installed).
  bool running() const { return !name_.empty(); }
  // ":<number>", the DISPLAY value of the server.
  const std::string& name() const { return name_; }
  // Kills the server at once: its clients' connections break.
  void Cut();

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace orvo::test
