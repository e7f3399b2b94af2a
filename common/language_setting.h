// The language of both programs: its code in the settings file's
// [General] Language ("kr", "jp", else English), and the language module
// that carries the texts for it.
#pragma once

#include "platform/base/cstring.h"

// 1 when the settings file at `settingsPath` names a language (then
// `languageCode` takes it), else 0 with `languageCode` unchanged.
int ReadLanguageSetting(const CString& settingsPath, CString& languageCode);

// The module file of a language code: "Korean.dll" for "kr", "Japanese.dll"
// for "jp", "English.dll" for any other code.
const wchar_t* LanguageModuleFile(const CString& languageCode);
