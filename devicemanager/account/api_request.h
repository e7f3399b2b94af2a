// The account service client: sign-in, device lookup and sign-out, each one
// HTTPS request on a worker thread of its own whose result is sent (never
// posted) to the window that asked as WM_API_RESULT.
#pragma once

#include <string>

#include "devicemanager/account/parsers/api_request_type.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/ui/window/messages.h"

constexpr UINT WM_API_RESULT = WM_USER + 1004;  // 2028: wParam ApiResult*, lParam ApiRequestType
constexpr int API_PORT = 5443;
constexpr DWORD API_MIN_DURATION_MS = 1500;
constexpr std::size_t RESPONSE_BLOCK_SIZE = 262144;

struct ApiRequest {
  wchar_t host[64];
  int port;
  wchar_t path[2048];
  HWND window;
  UINT message;
  int kind;
  CString body;
  int verb;  // 0 POST, 1 GET, 5 DELETE
  DWORD minDurationMs;
  int tag;  // the asker's number for the request, handed back in its result
};

struct ApiResult {
  int status;       // 1 HTTP 200, -1 failure, -3 HTTP 404
  DWORD errorCode;  // internet error code, else the HTTP status of a non-200 answer; 0 on success
  char* response;   // RESPONSE_BLOCK_SIZE bytes, the reply zero-terminated; null on failure
  int tag;          // the request's tag
};

// Frees the response block and the record (the receiving window's duty).
void FreeApiResult(ApiResult* result);

void SendSignInRequest(HWND window, const CString& email, const CString& password, const CString& languageCode);
// `tag` comes back in the result, so a window with several lookups running
// knows which one answered.
void SendDeviceLookupRequest(HWND window, const CString& sessionId, const CString& languageCode, int tag = 0);
void SendSignOutRequest(HWND window, const CString& sessionId, const CString& languageCode);
// Signs out on the calling thread and returns once the service answered or
// the request failed (the program is ending; nothing is delivered).
void SignOutNow(const CString& sessionId, const CString& languageCode);

// The worker: takes ownership of its ApiRequest. Returns 0.
UINT ApiRequestThread(LPVOID param);

namespace orvo::devmgr {

// Where requests go: the host of the settings at API_PORT. Tests point it
// at a local fake.
void SetAccountService(const CString& host, int port = API_PORT);

// A path segment with every byte but letters, digits and "-._~"
// percent-encoded.
std::string EncodePathSegment(const CString& text);

}  // namespace orvo::devmgr
