// Conversions between wide text and the system code page. The system code
// page of this platform is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orvo::platform {

std::string WideToNarrow(std::wstring_view wide);
std::wstring NarrowToWide(std::string_view narrow);

// Bounded, always-terminated copies into fixed character arrays (the
// records that cross threads keep their fixed text capacities).
void CopyWide(wchar_t* dest, std::size_t capacity, std::wstring_view src);
void CopyNarrow(char* dest, std::size_t capacity, std::string_view src);

}  // namespace orvo::platform
