/*
 * Owns a stream's session and answered request, reads what has arrived in bounded pieces, and
 * closes the request, then the session, when destroyed.
 */
#include "player/core/http_stream_reader.h"

#include <algorithm>

HttpStreamReader::HttpStreamReader(std::unique_ptr<CInternetSession> session, std::unique_ptr<CHttpFile> file)
    : session_(std::move(session)), file_(std::move(file)) {}

HttpStreamReader::~HttpStreamReader() {
  file_->Close();
  session_->Close();
}

int HttpStreamReader::Read(void* buffer, int capacity) {
  DWORD available = 0;
  if (!file_->QueryDataAvailable(&available)) return -1;
  // Nothing available is taken as the end of the answer.
  if (available == 0) return 0;
  try {
    return static_cast<int>(file_->Read(buffer, std::min<DWORD>(available, static_cast<DWORD>(capacity))));
  } catch (const CInternetException&) {
    return -1;
  }
}
