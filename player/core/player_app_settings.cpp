/*
 * Keeps a process-wide pointer to the most recently made PlayerAppSettings, derives its paths from
 * the program's location, and swaps in the language module through a scoped object. InitPaths must
 * run before ReadLanguage or LoadLanguageModule, which use the paths it sets.
 */
#include "player/core/player_app_settings.h"

#include "common/language_setting.h"
#include "common/program_path.h"
#include "platform/base/resources.h"
#include "platform/sys/module.h"
#include "player/resources/resource.h"

namespace {

PlayerAppSettings* g_playerAppSettings = nullptr;

}  // namespace

PlayerAppSettings::PlayerAppSettings() : m_strLanguageCode(L"jp") { g_playerAppSettings = this; }

PlayerAppSettings::~PlayerAppSettings() {
  // An older instance ending does not clear the pointer to a newer one.
  if (g_playerAppSettings == this) g_playerAppSettings = nullptr;
}

PlayerAppSettings* GetPlayerAppSettings() { return g_playerAppSettings; }

void PlayerAppSettings::InitPaths() {
  m_strProgramPath = ProgramPath();
  CString folder = m_strProgramPath;
  const int cut = folder.ReverseFind(L'/');
  // "/opt/player/run" gives the folder "/opt/player"; a path without "/" gives an empty folder and
  // "/" as the program folder.
  folder = cut >= 0 ? folder.Left(cut) : CString();
  m_strProgramFolder = folder + L"/";
  CString format;
  format.LoadString(IDS_SETTINGS_PATH_FORMAT);
  m_strSettingsPath.Format(format, folder.GetString());
}

int PlayerAppSettings::ReadLanguage() { return ReadLanguageSetting(m_strSettingsPath, m_strLanguageCode); }

HMODULE PlayerAppSettings::LoadLanguageModule() {
  HMODULE module = LoadLibraryW(m_strProgramFolder + LanguageModuleFile(m_strLanguageCode));
  if (!module) module = LoadLibraryW(m_strProgramFolder + L"English.dll");
  return module;
}

LanguageModuleScope::LanguageModuleScope()
    : previous_(AfxGetResourceHandle()),
      module_(GetPlayerAppSettings() ? GetPlayerAppSettings()->LoadLanguageModule() : nullptr) {
  if (module_) AfxSetResourceHandle(module_);
}

LanguageModuleScope::~LanguageModuleScope() {
  if (module_) AfxSetResourceHandle(previous_);
}
