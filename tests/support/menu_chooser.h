// Popup menus in tests: every test program starts with a chooser that
// picks nothing, so no test waits on a real menu.
#pragma once

namespace orvo::test {
void InstallDefaultMenuChooser();
}  // namespace orvo::test
