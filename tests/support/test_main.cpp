// The main() of every test program: an offscreen QApplication on the main
// thread, which is the UI thread of the layer, and message boxes and popup
// menus answered by the tests instead of waiting for a person.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "tests/support/menu_chooser.h"
#include "tests/support/message_box_recorder.h"

int main(int argc, char** argv) {
  // gtest_discover_tests runs the programs during the build, before any test
  // environment applies: choose the headless platform here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!getenv("XDG_RUNTIME_DIR")) {
    static std::string dir = "/tmp/orvo-test-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  orvo::ui::InitializeUiThread();
  orvo::test::MessageBoxRecorder::InstallDefault();
  orvo::test::InstallDefaultMenuChooser();
  return RUN_ALL_TESTS();
}
