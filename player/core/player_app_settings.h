// What the pages, views and requests read of the running player: where it
// lives, its settings file, its language code and its language module. The
// application object (player/app/kpx_cctv_app.h) is made of these and its
// start-up; a test that shows the views in a language makes one of its own.
// The last one made is the running player's until it ends; it outlives the
// windows that read it.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class PlayerAppSettings {
 public:
  PlayerAppSettings();
  ~PlayerAppSettings();
  PlayerAppSettings(const PlayerAppSettings&) = delete;
  PlayerAppSettings& operator=(const PlayerAppSettings&) = delete;

  void InitPaths();
  // 1 when the settings file named a language code, else 0.
  int ReadLanguage();
  // The language module chosen by the language code, or "English.dll";
  // null when neither loads. Loaded again at every call, never freed.
  HMODULE LoadLanguageModule();

  CString m_strSettingsPath;
  CString m_strProgramFolder;  // with a trailing separator
  CString m_strProgramPath;
  CString m_strLanguageCode;
};

// The running player's settings; null when none was made.
PlayerAppSettings* GetPlayerAppSettings();

// The batch pattern of every localised text load: the language module is
// the resource module for the life of this object, and the previous
// resource module comes back afterwards.
class LanguageModuleScope {
 public:
  LanguageModuleScope();
  ~LanguageModuleScope();
  LanguageModuleScope(const LanguageModuleScope&) = delete;
  LanguageModuleScope& operator=(const LanguageModuleScope&) = delete;
  HMODULE module() const { return module_; }

 private:
  HINSTANCE previous_;
  HMODULE module_;
};
