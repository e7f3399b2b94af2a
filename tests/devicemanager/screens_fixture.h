// The device manager's windows against the account service fake: an
// application object in a temporary program and data folder, requests
// going to the fake, message boxes recorded, and pictures of the windows
// written under the build folder.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "devicemanager/account/api_request.h"
#include "devicemanager/app/orvo_device_manager_app.h"
#include "peers/fake_account_service.h"
#include "tests/devicemanager/device_manager_fixture.h"
#include "tests/support/message_box_recorder.h"

namespace orvo::test {

// A lookup reply of `count` devices on loopback: "Camera n", MAC
// "00AA0000000n", address 127.0.0.1 at `port` (a port that refuses
// connections keeps the probes short), reached directly.
inline std::string LoopbackDeviceList(int count, int port) {
  std::string list = "{\"result\":\"ok\",\"camera_list\":[";
  for (int i = 1; i <= count; ++i) {
    char entry[300];
    std::snprintf(entry, sizeof entry,
                  "%s{\"name\":\"Camera %d\",\"mac\":\"00AA%08d\",\"connect_to\":\"device\",\"address\":\"127.0.0.1\","
                  "\"port\":%d,\"id\":\"admin\",\"pw\":\"pw%d\",\"pan_tilt\":\"N\",\"zoom\":\"N\"}",
                  i > 1 ? "," : "", i, i, port, i);
    list += entry;
  }
  return list + "]}";
}

class ScreensFixture : public DeviceManagerFixture {
 public:
  ScreensFixture() {
    // A window registry of the test's own: the windows it publishes, finds
    // and closes are never those of tests running beside it.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    previousRuntime_ = runtime ? runtime : "";
    const std::string own = program.path() + "/runtime";
    mkdir(own.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    app.InitPaths();
    app.ReloadSettings();
    app.m_strLanguageCode = L"en";
    app.LoadLanguageModule();
    orvo::devmgr::SetAccountService(L"127.0.0.1", service.port());
  }
  ~ScreensFixture() {
    orvo::devmgr::SetAccountService(L"");
    if (previousRuntime_.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    }
  }

  // The window's picture, for a person to look at.
  static void SavePicture(CWnd& window, const char* name) {
#ifdef ORVO_SCREENSHOT_DIR
    window.widget()->grab().save(QString::fromUtf8(ORVO_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + ".png");
#endif
  }

  FakeAccountService service;
  COrvoDeviceManagerApp app;
  MessageBoxRecorder boxes;

 private:
  std::string previousRuntime_;
};

}  // namespace orvo::test
