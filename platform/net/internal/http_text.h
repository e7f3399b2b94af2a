// Text helpers of the HTTP classes. Internal to the layer.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace orvo::net {

// A URL in the system code page with every byte outside printable ASCII
// (blanks included) percent-encoded, as libcurl takes it.
std::string UrlForTransfer(LPCWSTR url);

// The non-empty lines of a CR LF (or LF) separated header text of at most
// `length` characters (-1 or 0: up to the terminating zero).
std::vector<std::string> SplitHeaderLines(LPCWSTR headers, long length);

// Wide text of at most `length` characters that ends early at a zero.
std::wstring BoundedWide(const void* buffer, DWORD length);

}  // namespace orvo::net
