// Base64 with the standard alphabet and "=" padding, as relay bodies and the
// device manager's stored sign-in carry it. One implementation for both
// programs.
//
// Encoding writes no line breaks, although the size formula leaves room for a
// line-break pair every 76 characters. Decoding skips every character outside
// the alphabet (line breaks included) and drops a trailing group of fewer
// than four alphabet characters, so malformed text never writes past the
// buffer that Base64DecodedBufferSize sized.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

// 4 x ceil(n / 3) + 2 x floor(4 x ceil(n / 3) / 76) + 1: the encoded text,
// room for line breaks and a terminating zero.
std::size_t Base64EncodedBufferSize(std::size_t count);

// Bytes the decoder writes for `text` plus one for a terminating zero. For
// well-formed text this is 3 x (length / 4) + 1, less one per "=" of padding.
std::size_t Base64DecodedBufferSize(const char* text);

// Writes the encoded text and a terminating zero into `output`, which holds
// Base64EncodedBufferSize(count) bytes (zeroed first). Returns the number of
// characters written, without the zero.
std::size_t Base64EncodeBuffer(const BYTE* bytes, std::size_t count, char* output);

// Decodes zero-terminated `text` into `output`, which holds
// Base64DecodedBufferSize(text) bytes. Returns the number of bytes written;
// the byte after them is set to zero.
std::size_t Base64DecodeText(const char* text, BYTE* output);

// Allocate a zeroed buffer of the encoded or decoded size (free with
// std::free) and return that size; 0 and a null buffer when the allocation
// fails.
std::size_t Base64AllocEncoded(std::size_t count, char** buffer);
std::size_t Base64AllocDecoded(const char* text, BYTE** buffer);
