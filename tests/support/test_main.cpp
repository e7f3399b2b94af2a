// The main() of every test program: an offscreen QApplication on the main
// thread, which is the UI thread of the layer, and message boxes and popup
// menus answered by the tests instead of waiting for a person.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>

#include "peers/wait_bound.h"
#include "platform/base/thread.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/message_loop.h"
#include "tests/support/menu_chooser.h"
#include "tests/support/message_box_recorder.h"

int main(int argc, char** argv) {
  // gtest_discover_tests runs the programs during the build, before any test
  // environment applies: choose the headless platform here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A runtime folder (and so a window registry) of this process and the
  // programs it starts: tests running side by side never find, close or
  // change each other's windows or registry folder.
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  std::string own = std::string(runtime && runtime[0] == '/' ? runtime : "/tmp") + "/orvo-test-XXXXXX";
  if (!mkdtemp(own.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
  int result = 0;
  {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    orvo::ui::InitializeUiThread();
    orvo::test::MessageBoxRecorder::InstallDefault();
    orvo::test::InstallDefaultMenuChooser();
    result = RUN_ALL_TESTS();
    // Widgets whose deletion a test left to the event loop go now, while
    // the application lives: past its end nothing deletes them, and the
    // leak check would report what they hold.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // As the programs do at their end: workers a test left running (a
    // device probe, a stream that stops late) are asked to stop and waited
    // for while the application lives. One still running as the
    // application is destroyed would call into a half-destroyed object.
    orvo::ui::EndUiLoop();
    if (!orvo::platform::WaitForAllThreads(static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(orvo::test::kConditionWait).count())))
      std::fprintf(stderr, "Threads still running at the end of the tests; leaving anyway\n");
  }
  std::error_code ignored;
  std::filesystem::remove_all(own, ignored);
  return result;
}
