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

// Sets `key` of `section` to `value` (a single line), creating the file, the
// section or the key as needed; a null `value` removes the key, a null `key`
// the whole section. The file is rewritten through a temporary file in the
// same folder that replaces it in one rename, so a crash or a full disk
// never leaves it half written. FALSE (and GetLastError) on failure.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);

// Replaces every key of `section` with `pairs`: "key=value" texts, each
// terminated by a zero, the list ended by a second zero (an empty list
// leaves the section without keys). Written as above.
BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR pairs, LPCWSTR file);
