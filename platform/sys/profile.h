// Settings files in the "[section]" / "key=value" form, read with the
// profile functions' semantics: case-insensitive section and key names,
// values trimmed of blanks and of one pair of enclosing quotes, UTF-8 text.
#pragma once

#include "platform/base/wintypes.h"

// Copies the value of `key` in `section` of `file` (or `defaultValue`, or
// the empty text) into `buffer`; at most size-1 characters, always
// terminated. Returns the characters copied.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR file);
