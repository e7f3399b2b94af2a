// Text encodings of the device manager: Base64 of enciphered bytes, the URL
// form encoding of the sign-in body, UTF-8 and system-code-page texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// Room for the Base64 text of `count` bytes with its terminator.
std::size_t Base64EncodedLength(std::size_t count);
// Standard alphabet, "=" pads, one line.
std::string Base64Encode(const BYTE* bytes, std::size_t count);
// Skips characters outside the alphabet; an incomplete last group is
// dropped.
std::string Base64Decode(std::string_view text);

// Letters, digits, "-", "." and "_" stay; white space becomes "+"; every
// other byte "%XX" with upper-case hexadecimal digits.
std::string UrlEncode(std::string_view text);

// UTF-8 to wide text; invalid sequences become U+FFFD. Empty for an empty
// input.
CString Utf8ToWide(std::string_view text);

// The text in the system code page, cut to at most 254 bytes (never inside
// a character). Returns false when it had to be cut.
bool CopyToCharBuffer(char (&destination)[255], const CString& text);
