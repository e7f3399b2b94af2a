// Splitting an http:// or https:// URL into what GetHttpConnection and
// OpenRequest take.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/net/wininet.h"

namespace orvo::net {

struct HttpUrlParts {
  bool secure = false;  // https
  std::wstring host;
  INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER;  // the scheme's default when the URL names none
  std::wstring object;  // path and query, starting with "/"
};

// False when `url` is not a well-formed http or https URL.
bool ParseHttpUrl(LPCWSTR url, HttpUrlParts& parts);

}  // namespace orvo::net
