// How libcurl's results map to the error codes of the Internet classes.
// Internal to the layer.
#pragma once

#include <curl/curl.h>

#include "platform/base/wintypes.h"

namespace orvo::net {

// The ERROR_INTERNET_* code for a finished transfer's result (0 for
// CURLE_OK). Certificate failures are told apart by the verification result
// of `easy`.
DWORD MapCurlResult(CURLcode result, CURL* easy);

}  // namespace orvo::net
