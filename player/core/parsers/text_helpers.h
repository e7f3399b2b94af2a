// Reading values out of the KEY=value texts of cameras, recorders and old
// relay servers, and a small tokenizer.
//
// A value starts right after its key (the key includes its "=") and runs to
// the first "&", line feed or the end of the text; a carriage return before
// the line feed stays part of the value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/cstring.h"

// Longest value the lookups return; longer values are cut to this length.
constexpr std::size_t MAX_KEY_VALUE_LENGTH = 127;

// The value after the first occurrence of `key` in `text` (narrow, the system
// code page), as wide text; empty when the key does not occur.
CString GetKeyValue(const char* key, const char* text);

// The value's leading decimal integer, 0 when empty or not numeric.
int GetKeyValueInt(const char* key, const char* text);

// The same lookup on wide texts: the value after `pattern` in `reply`.
CString GetReplyValue(const wchar_t* pattern, const wchar_t* reply);

// The decimal integer a text starts with, in the manner of atoi: leading
// blanks and a sign are allowed, anything after the digits is ignored, and
// values beyond the int range saturate. 0 when the text holds no number.
int LeadingInteger(std::string_view text);
int LeadingInteger(std::wstring_view text);

// 1 when the text is exactly "0", else 0.
int IsZeroText(const CString& text);

// A tokenizer over a narrow text that keeps its position between calls and
// returns an empty token between two adjacent separators.
struct TokenCursor {
  const char* text = nullptr;
  std::size_t position = 0;
};

// Stores the next token (the characters up to any of `separators` or the
// end) in `token` and moves past its separator. False when the text is used
// up.
bool NextToken(TokenCursor& cursor, const char* separators, std::string& token);
