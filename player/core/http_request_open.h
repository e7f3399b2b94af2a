// What the HTTP request workers share: copying their parameter block,
// their session set-up and the one 401 retry.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/net/internet_session.h"
#include "player/core/request_records.h"

// Connect, send and receive time-outs of the reading workers.
constexpr DWORD REQUEST_TIMEOUT_MS = 10000;
// Reload, do not cache, binary transfer.
constexpr DWORD REQUEST_OPEN_FLAGS = INTERNET_FLAG_RELOAD | INTERNET_FLAG_DONT_CACHE | INTERNET_FLAG_TRANSFER_BINARY;
// Longest text reply; the reading buffer holds one byte more for the zero.
constexpr int TEXT_REPLY_LIMIT = 0x7FFFF;
constexpr int TEXT_BUFFER_SIZE = 0x80000;

// The fields of an HttpRequestParams a worker keeps.
struct HttpRequestCopy {
  CString url;
  HWND window = nullptr;
  UINT message = 0;
  int kind = 0;
  int recordSize = 0;
  int expectedRecords = 0;
  int tag = 0;
  CString user;
  CString password;
};

// Copies the block (texts bounded by their fields).
HttpRequestCopy CopyHttpRequest(const HttpRequestParams& params);

// A worker's start: copies its HttpRequestParams* and frees it. False
// without a block.
bool TakeHttpRequest(LPVOID params, HttpRequestCopy& request);

// Sets the reading workers' time-outs on a session.
void SetRequestTimeouts(CInternetSession& session);

// When the request was answered with 401, gives it the user name and
// password and sends it again, once. Returns the final status code (0 when
// none). Throws CInternetException.
DWORD StatusAfterAuthRetry(CHttpFile& file, const CString& user, const CString& password);

// Opens `url` with REQUEST_OPEN_FLAGS and the one 401 retry; `status` gets
// the final status code. Throws CInternetException.
std::unique_ptr<CHttpFile> OpenWithAuthRetry(CInternetSession& session, const CString& url, const CString& user,
                                             const CString& password, DWORD& status);

// Makes the request and its reply: `open` sends it through a session with
// the reading time-outs and returns the answered request and its status;
// `read` fills the result from it. Any CInternetException makes the result
// REQUEST_FAILED without data. The result then goes back by the reply rule.
using OpenHttpRequest = std::function<std::unique_ptr<CHttpFile>(CInternetSession& session, DWORD& status)>;
using ReadHttpReply = std::function<void(CHttpFile& file, DWORD status, RequestResult& result)>;
void RunHttpRequest(const HttpRequestCopy& request, const OpenHttpRequest& open, const ReadHttpReply& read);

// The opener of GET requests: OpenWithAuthRetry of the request's URL.
OpenHttpRequest OpenRequestUrl(const HttpRequestCopy& request);
