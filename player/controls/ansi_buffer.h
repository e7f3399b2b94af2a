// Wide text into a narrow (system code page) request buffer.
#pragma once

#include <cstddef>

// Copies `text` in the system code page, terminated, into `dest` of
// `capacity` bytes. A text that does not fit is cut at the last whole
// character that does; false tells the caller it was cut.
bool CopyToAnsiBuffer(char* dest, std::size_t capacity, const wchar_t* text);
