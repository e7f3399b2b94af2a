/*
 * Reads [General] Language from the settings file and maps a code to its module; a missing or
 * empty value gives 0, and any unknown code gets English.
 */
#include "common/language_setting.h"

#include "platform/sys/profile.h"

int ReadLanguageSetting(const CString& settingsPath, CString& languageCode) {
  wchar_t code[256] = {};
  if (GetPrivateProfileStringW(L"General", L"Language", nullptr, code, 255, settingsPath) == 0) return 0;
  languageCode = code;
  return 1;
}

const wchar_t* LanguageModuleFile(const CString& languageCode) {
  if (languageCode == L"kr") return L"Korean.dll";
  if (languageCode == L"jp") return L"Japanese.dll";
  return L"English.dll";
}
