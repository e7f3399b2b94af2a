/*
 * Start-up state of the player's application object. InitPaths derives the program path, its
 * folder and the settings path from the module file name; ReadLanguage reads the language code
 * from those settings; LoadLanguageModule uses the code to pick a module, and LanguageModuleScope
 * makes it the resource module while it lives.
 */
#include "player/core/kpx_cctv_app.h"

#include "common/language_setting.h"
#include "platform/base/resources.h"
#include "platform/sys/module.h"
#include "platform/sys/paths.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"

// "jp" stays the language code until ReadLanguage replaces it.
CKPX_CCTVApp::CKPX_CCTVApp() : CWinAppEx(TRUE), m_strLanguageCode(L"jp") { RegisterPlayerResources(); }

CKPX_CCTVApp* GetPlayerApp() { return static_cast<CKPX_CCTVApp*>(AfxGetApp()); }

void CKPX_CCTVApp::InitPaths() {
  wchar_t path[256] = {};
  GetModuleFileNameW(nullptr, path, 256);
  m_strProgramPath = path;
  CString folder = m_strProgramPath;
  // Cut at the last '/': "/opt/app/player" gives folder "/opt/app" and m_strProgramFolder
  // "/opt/app/"; without any '/' the folder is empty and m_strProgramFolder is "/".
  const int cut = folder.ReverseFind(L'/');
  folder = cut >= 0 ? folder.Left(cut) : CString();
  m_strProgramFolder = folder + L"/";
  CString format;
  format.LoadString(IDS_SETTINGS_PATH_FORMAT);
  m_strSettingsPath.Format(format, folder.GetString());
}

int CKPX_CCTVApp::ReadLanguage() { return ReadLanguageSetting(m_strSettingsPath, m_strLanguageCode); }

HMODULE CKPX_CCTVApp::LoadLanguageModule() {
  HMODULE module = LoadLibraryW(m_strProgramFolder + LanguageModuleFile(m_strLanguageCode));
  if (!module) module = LoadLibraryW(m_strProgramFolder + L"English.dll");
  return module;
}

LanguageModuleScope::LanguageModuleScope()
    : previous_(AfxGetResourceHandle()), module_(GetPlayerApp() ? GetPlayerApp()->LoadLanguageModule() : nullptr) {
  // The previous handle is captured before the load, and only a loaded module is switched in.
  if (module_) AfxSetResourceHandle(module_);
}

LanguageModuleScope::~LanguageModuleScope() {
  // Restored only when the constructor actually switched modules.
  if (module_) AfxSetResourceHandle(previous_);
}
