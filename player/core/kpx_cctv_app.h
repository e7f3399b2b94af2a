// The player's application object: where the program lives, the language
// code, the start-up sequence and the language module loader.
#pragma once

#include "platform/ui/app.h"

class CKPX_CCTVApp : public CWinAppEx {
 public:
  CKPX_CCTVApp();

  BOOL InitInstance() override;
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

// The application object of the running program.
CKPX_CCTVApp* GetPlayerApp();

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
