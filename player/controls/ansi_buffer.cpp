/*
 * Converts wide text to the narrow code page and copies as much as fits, always terminated; null
 * text copies as empty, and a null or zero-size buffer copies nothing.
 */
#include "player/controls/ansi_buffer.h"

#include <cstring>
#include <string>

#include "platform/base/textconv.h"

bool CopyToAnsiBuffer(char* dest, std::size_t capacity, const wchar_t* text) {
  if (!dest || capacity == 0) return false;
  const std::string narrow = orvo::platform::WideToNarrow(text ? text : L"");
  std::size_t n = narrow.size();
  // The terminator needs a byte, so 5 bytes of text fit only in a capacity of 6 or more.
  const bool fits = n < capacity;
  if (!fits) {
    n = capacity - 1;
    // Step back over continuation bytes so no character is split.
    while (n > 0 && (static_cast<unsigned char>(narrow[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(dest, narrow.data(), n);
  dest[n] = '\0';
  return fits;
}
