/*
 * Holds a monitor list that the window system reads through a hook bound to this object, so each
 * Replace shows at the next read, and the destructor removes the hook.
 */
#include "tests/support/fake_monitors.h"

#include <algorithm>

namespace orvo::test {

namespace {
void MarkPrimary(std::vector<orvo::ui::MonitorDescription>& monitors) {
  const bool any = std::any_of(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
  // With none marked, the first becomes primary; several marked ones are all kept, and an empty
  // list stays empty.
  if (!any && !monitors.empty()) monitors.front().primary = true;
}
}  // namespace

FakeMonitors::FakeMonitors(std::vector<orvo::ui::MonitorDescription> monitors) {
  Replace(std::move(monitors));
  orvo::ui::SetMonitorSetForTesting([this] { return monitors_; });
}

FakeMonitors::~FakeMonitors() { orvo::ui::SetMonitorSetForTesting(nullptr); }

orvo::ui::MonitorDescription FakeMonitors::At(RECT rect, const wchar_t* device, bool primary) {
  orvo::ui::MonitorDescription m;
  m.rect = rect;
  m.work = rect;
  m.work.bottom -= 40;
  m.device = device;
  m.primary = primary;
  return m;
}

void FakeMonitors::Replace(std::vector<orvo::ui::MonitorDescription> monitors) {
  MarkPrimary(monitors);
  monitors_ = std::move(monitors);
}

}  // namespace orvo::test
