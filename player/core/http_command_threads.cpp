// Workers that open a URL for its effect and send nothing back.

#include <cstdlib>
#include <cwchar>
#include <memory>

#include "player/core/http_request_open.h"
#include "player/core/request_threads.h"

namespace {

// Opens `url` and closes it again; every failure is swallowed.
void OpenAndClose(CInternetSession& session, const CString& url) {
  try {
    const std::unique_ptr<CHttpFile> file(session.OpenURL(url, 1, REQUEST_OPEN_FLAGS));
    file->Close();
  } catch (const CInternetException&) {
  }
}

}  // namespace

UINT HttpSendCommandThread(LPVOID param) {
  auto* block = static_cast<ThreadStartBlock*>(param);
  if (!block) return 0;
  // The session's own time-outs and no credentials: a command is fire and
  // forget.
  CInternetSession session;
  const CString url(std::wstring(block->Url, wcsnlen(block->Url, START_BLOCK_TEXT_LENGTH)));
  delete block;
  OpenAndClose(session, url);
  session.Close();
  return 0;
}

UINT HttpOpenUrlThread(LPVOID param) {
  auto* text = static_cast<char*>(param);
  if (!text) return 0;
  const CString url(text);
  std::free(text);
  CInternetSession session;
  OpenAndClose(session, url);
  return 0;
}

UINT HttpAuthCommandThread(LPVOID param) {
  HttpRequestCopy request;
  if (!TakeHttpRequest(param, request)) return 0;
  try {
    CInternetSession session;
    SetRequestTimeouts(session);
    DWORD status = 0;
    OpenWithAuthRetry(session, request.url, request.user, request.password, status);
  } catch (const CInternetException&) {
  }
  return 0;
}
