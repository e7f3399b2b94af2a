/*
 * Shared steps of the HTTP workers. A worker takes its heap block with TakeHttpRequest, which
 * copies the fields and frees it. RunHttpRequest then creates the result and a session with the
 * time-outs, opens the request through the given opener (for a GET, OpenRequestUrl, which reaches
 * StatusAfterAuthRetry), lets the reader fill the result and sends it back with
 * ReplyRequestResult, also after an internet error.
 */
#include "player/core/http_request_open.h"

#include <cwchar>
#include <string>

#include "player/core/request_results.h"

HttpRequestCopy CopyHttpRequest(const HttpRequestParams& params) {
  HttpRequestCopy copy;
  // wcsnlen bounds each text by its field, so a field filled to its end without a terminating zero
  // is still read within the block.
  copy.url = CString(std::wstring(params.Url, wcsnlen(params.Url, REQUEST_URL_LENGTH)));
  copy.window = params.ReplyWindow;
  copy.message = params.ReplyMessage;
  copy.kind = params.Kind;
  copy.recordSize = params.RecordSize;
  copy.expectedRecords = params.ExpectedRecords;
  copy.tag = params.Tag;
  copy.user = CString(std::wstring(params.User, wcsnlen(params.User, REQUEST_CREDENTIAL_LENGTH)));
  copy.password = CString(std::wstring(params.Password, wcsnlen(params.Password, REQUEST_CREDENTIAL_LENGTH)));
  return copy;
}

bool TakeHttpRequest(LPVOID params, HttpRequestCopy& request) {
  auto* block = static_cast<HttpRequestParams*>(params);
  if (!block) return false;
  request = CopyHttpRequest(*block);
  // The block is freed right after the copy; the worker must not touch param again.
  delete block;
  return true;
}

void SetRequestTimeouts(CInternetSession& session) {
  session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, REQUEST_TIMEOUT_MS);
  session.SetOption(INTERNET_OPTION_SEND_TIMEOUT, REQUEST_TIMEOUT_MS);
  session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, REQUEST_TIMEOUT_MS);
}

DWORD StatusAfterAuthRetry(CHttpFile& file, const CString& user, const CString& password) {
  DWORD status = 0;
  file.QueryInfoStatusCode(status);
  // Only 401 leads to the retry; any other status, 0 included, is returned as it is.
  if (status != HTTP_STATUS_DENIED) return status;
  // Each text with its terminating zero counted.
  file.SetOption(INTERNET_OPTION_USERNAME, user.GetString(), static_cast<DWORD>(user.GetLength() + 1));
  file.SetOption(INTERNET_OPTION_PASSWORD, password.GetString(), static_cast<DWORD>(password.GetLength() + 1));
  // Sent again once only; a second 401 goes back to the caller.
  file.SendRequest();
  status = 0;
  file.QueryInfoStatusCode(status);
  return status;
}

std::unique_ptr<CHttpFile> OpenWithAuthRetry(CInternetSession& session, const CString& url, const CString& user,
                                             const CString& password, DWORD& status) {
  std::unique_ptr<CHttpFile> file(session.OpenURL(url, 1, REQUEST_OPEN_FLAGS));
  status = StatusAfterAuthRetry(*file, user, password);
  return file;
}

void RunHttpRequest(const HttpRequestCopy& request, const OpenHttpRequest& open, const ReadHttpReply& read) {
  const orvo::platform::DiagnosticTagScope subject(RequestDiagnosticTag(L"HTTP", request.kind));
  RequestResult* result = NewRequestResult(request.tag);
  // Without a result no reply is sent at all.
  if (!result) return;
  try {
    CInternetSession session;
    SetRequestTimeouts(session);
    DWORD status = 0;
    const std::unique_ptr<CHttpFile> file = open(session, status);
    // The reader gets the status whatever it is; each reader decides what a non-200 answer means.
    read(*file, status, *result);
  } catch (const CInternetException& error) {
    // The readers hand data to the result only when they completed.
    result->Status = REQUEST_FAILED;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {},
                             std::wstring(L"no answer from ") + request.url.GetString() + L" (error " +
                                 std::to_wstring(error.m_dwError) + L")");
  }
  ReplyRequestResult(request.window, request.message, request.kind, result);
}

OpenHttpRequest OpenRequestUrl(const HttpRequestCopy& request) {
  // The opener holds a reference to request, so it may only be called while that request lives, as
  // RunHttpRequest's callers ensure.
  return [&request](CInternetSession& session, DWORD& status) {
    return OpenWithAuthRetry(session, request.url, request.user, request.password, status);
  };
}
