/*
 * Installs a menu chooser that answers every popup menu with 0.
 */
#include "tests/support/menu_chooser.h"

#include "platform/ui/menu.h"

namespace orvo::test {
void InstallDefaultMenuChooser() {
  orvo::ui::SetMenuChooser([](const orvo::ui::MenuChoice&) { return 0u; });
}
}  // namespace orvo::test
