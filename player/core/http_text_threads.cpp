// HttpGetTextThread and HttpPostThread: an HTTP request answered with text.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

#include "platform/net/http_url.h"
#include "player/core/http_request_open.h"
#include "player/core/request_results.h"
#include "player/core/request_threads.h"

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// Reads the body of a 200 into a zeroed buffer of TEXT_BUFFER_SIZE bytes
// that becomes the result's data, cut at TEXT_REPLY_LIMIT bytes. Throws
// CInternetException when the connection fails; the partly filled buffer is
// then freed.
void ReadTextBody(CHttpFile& file, RequestResult& result) {
  std::unique_ptr<char, FreeDeleter> text(static_cast<char*>(std::calloc(TEXT_BUFFER_SIZE, 1)));
  std::unique_ptr<BYTE, FreeDeleter> staging(static_cast<BYTE*>(std::malloc(TEXT_BUFFER_SIZE)));
  if (!text || !staging) {
    result.Status = REQUEST_FAILED;
    return;
  }
  DWORD available = 0;
  if (!file.QueryDataAvailable(&available)) throw CInternetException(GetLastError());
  if (available == 0) result.Status = REQUEST_EMPTY;
  int total = 0;
  while (available > 0) {
    const UINT n = file.Read(staging.get(), std::min<DWORD>(available, TEXT_BUFFER_SIZE));
    if (n == 0) {
      if (total == 0) result.Status = REQUEST_EMPTY;
      break;
    }
    const int take = std::min(static_cast<int>(n), TEXT_REPLY_LIMIT - total);
    std::memcpy(text.get() + total, staging.get(), static_cast<std::size_t>(take));
    total += take;
    if (total >= TEXT_REPLY_LIMIT) break;
    if (!file.QueryDataAvailable(&available)) throw CInternetException(GetLastError());
  }
  result.Reserved = total;
  result.Data = text.release();  // an empty text when the body was empty
}

// The status rule of the text requests: 200 is read, 404 is "not found"
// without data, anything else (a second 401 too) a failure.
void ReadTextReply(CHttpFile& file, DWORD status, RequestResult& result) {
  if (status == HTTP_STATUS_OK) {
    ReadTextBody(file, result);
  } else {
    result.Status = status == HTTP_STATUS_NOT_FOUND ? REQUEST_NOT_FOUND : REQUEST_FAILED;
  }
}

std::unique_ptr<CHttpFile> PostBody(CInternetSession& session, const HttpRequestCopy& request, const BYTE* body,
                                    int bodyLength, DWORD& status) {
  orvo::net::HttpUrlParts url;
  if (!orvo::net::ParseHttpUrl(request.url, url)) throw CInternetException(ERROR_INTERNET_INVALID_URL);
  const std::unique_ptr<CHttpConnection> connection(
      session.GetHttpConnection(url.host.c_str(), url.secure ? INTERNET_FLAG_SECURE : 0, url.port));
  std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_POST, url.object.c_str(),
                                                          nullptr, 1, nullptr, nullptr, REQUEST_OPEN_FLAGS));
  static constexpr wchar_t kHeader[] = L"Content-type: application/octet-stream\r\n";
  file->SendRequest(kHeader, static_cast<DWORD>(std::wcslen(kHeader)), body, static_cast<DWORD>(bodyLength));
  status = StatusAfterAuthRetry(*file, request.user, request.password);
  return file;
}

}  // namespace

UINT HttpGetTextThread(LPVOID param) {
  HttpRequestCopy request;
  if (!TakeHttpRequest(param, request)) return 0;
  RunHttpRequest(request, OpenRequestUrl(request), ReadTextReply);
  return 0;
}

UINT HttpPostThread(LPVOID param) {
  auto* params = static_cast<HttpPostParams*>(param);
  if (!params) return 0;
  const std::unique_ptr<BYTE, FreeDeleter> body(params->Body);
  const int bodyLength = params->Body ? std::max(params->BodyLength, 0) : 0;
  const HttpRequestCopy request = CopyHttpRequest(params->Request);
  delete params;
  RunHttpRequest(
      request,
      [&](CInternetSession& session, DWORD& status) {
        return PostBody(session, request, body.get(), bodyLength, status);
      },
      ReadTextReply);
  return 0;
}
