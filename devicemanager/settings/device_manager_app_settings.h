// What the device manager's windows read and change of the running
// program: where the program and its settings live, the language code, the
// session, the saved sign-in and the localised texts. The application object
// (devicemanager/app/orvo_device_manager_app.h) is made of these and its
// start-up, which sits above the windows since it runs the sign-in and the
// device list; the windows reach these settings through
// GetDeviceManagerAppSettings. The last one made is the running program's
// until it ends.
#pragma once

#include "devicemanager/storage/env_settings.h"
#include "devicemanager/storage/localized_strings.h"
#include "platform/base/cstring.h"

// The data folder `name` under the user's local application data folder
// (XDG_DATA_HOME, else ~/.local/share), created when missing; empty when it
// neither exists nor can be created (with a diagnostic line).
CString CreateDataFolder(const CString& name);

// The system's text for an error number.
CString GetWin32ErrorText(int error);

class DeviceManagerAppSettings {
 public:
  DeviceManagerAppSettings();
  ~DeviceManagerAppSettings();
  DeviceManagerAppSettings(const DeviceManagerAppSettings&) = delete;
  DeviceManagerAppSettings& operator=(const DeviceManagerAppSettings&) = delete;

  // Fills the paths and moves a settings file found beside the program into
  // the data folder. 1 when the data folder is used, else 0.
  int InitPaths();
  // 1 when the settings file gave a language code, else 0.
  int ReadLanguage();
  void WriteLanguage();
  // 1 when a saved sign-in was read (outputs set), else 0 (unchanged).
  int ReadUserInfo(int& saveEmail, int& savePassword, CString& email, CString& password);
  void WriteUserInfo(int saveEmail, int savePassword, const CString& email, const CString& password);
  void LoadLanguageModule();
  CString GetProgramFolder() const { return m_strProgramFolder; }
  // The settings of "EnvInfo.ini" beyond language and sign-in, read by
  // InitInstance after the paths are known.
  const orvo::devmgr::EnvSettings& Settings() const { return settings_; }
  void ReloadSettings();

  CString m_strSettingsPath;
  CString m_strProgramFolder;  // with a trailing separator
  CString m_strProgramPath;
  CString m_strLanguageCode;
  CString m_strSessionId;
  LocalizedStrings m_texts;

 private:
  orvo::devmgr::EnvSettings settings_;
};

// The running program's settings; null when none was made.
DeviceManagerAppSettings* GetDeviceManagerAppSettings();
