/*
 * A StreamSource over an HTTP answer, plus OpenHttpStream, which makes a session with the
 * time-outs, opens the URL with the one 401 retry and hands session and request to a source only
 * on 200; otherwise it closes both itself.
 */
#include "player/core/http_stream_source.h"

#include <algorithm>

#include "player/core/http_request_open.h"

HttpStreamSource::HttpStreamSource(std::unique_ptr<CInternetSession> session, std::unique_ptr<CHttpFile> file)
    : session_(std::move(session)), file_(std::move(file)) {}

HttpStreamSource::~HttpStreamSource() {
  file_->Close();
  session_->Close();
}

int HttpStreamSource::Read(uint8_t* buffer, int capacity) {
  DWORD available = 0;
  if (!file_->QueryDataAvailable(&available)) return -1;
  if (available == 0) return 0;
  try {
    return static_cast<int>(file_->Read(buffer, std::min<DWORD>(available, static_cast<DWORD>(capacity))));
  } catch (const CInternetException&) {
    return -1;
  }
}

HttpStreamOpening OpenHttpStream(const CString& url, const CString& user, const CString& password) {
  auto session = std::make_unique<CInternetSession>();
  SetRequestTimeouts(*session);
  HttpStreamOpening opening;
  try {
    DWORD status = 0;
    std::unique_ptr<CHttpFile> file = OpenWithAuthRetry(*session, url, user, password, status);
    opening.reached = true;
    opening.status = status;
    // A 404 or a second 401 leaves reached true with that status and no source.
    if (file && status == HTTP_STATUS_OK) {
      opening.source = std::make_unique<HttpStreamSource>(std::move(session), std::move(file));
      return opening;
    }
    if (file) file->Close();
  } catch (const CInternetException&) {
    // Reset so a status taken before the failure is not reported.
    opening.reached = false;
    opening.status = 0;
  }
  // Reached on every path that did not hand the session to a source.
  session->Close();
  return opening;
}
