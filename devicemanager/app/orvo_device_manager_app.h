// The device manager's application object: its settings
// (devicemanager/settings) and the start-up sequence, which runs the
// sign-in dialog and the device list window.
#pragma once

#include "devicemanager/settings/device_manager_app_settings.h"
#include "platform/ui/app.h"

class COrvoDeviceManagerApp : public CWinAppEx, public DeviceManagerAppSettings {
 public:
  COrvoDeviceManagerApp();

  BOOL InitInstance() override;
};
