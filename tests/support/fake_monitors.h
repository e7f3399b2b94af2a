// Stands a set of monitors of the test's choosing in for the screens of
// the window system while it lives.
#pragma once

#include <vector>

#include "platform/ui/gdi/monitors.h"

namespace orvo::test {

class FakeMonitors {
 public:
  // The first monitor is the primary one unless another says so.
  explicit FakeMonitors(std::vector<orvo::ui::MonitorDescription> monitors);
  ~FakeMonitors();
  // A monitor at `rect`, its work area 40 pixels shorter (a task bar).
  static orvo::ui::MonitorDescription At(RECT rect, const wchar_t* device, bool primary = false);
  // Monitors plugged in or out from now on.
  void Replace(std::vector<orvo::ui::MonitorDescription> monitors);

 private:
  std::vector<orvo::ui::MonitorDescription> monitors_;
};

}  // namespace orvo::test
