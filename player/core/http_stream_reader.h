// A long HTTP answer read piece by piece: the session and the answered
// request of a stream (a camera's live stream, a recorder's blocks), closed
// together when the reader goes.
//
// Threads: used by the one worker that opened it.
#pragma once

#include <memory>

#include "platform/net/internet_session.h"

class HttpStreamReader {
 public:
  HttpStreamReader(std::unique_ptr<CInternetSession> session, std::unique_ptr<CHttpFile> file);
  ~HttpStreamReader();
  HttpStreamReader(const HttpStreamReader&) = delete;
  HttpStreamReader& operator=(const HttpStreamReader&) = delete;

  // What has arrived, at most `capacity` bytes, waiting for the first byte:
  // the number read, 0 at the end of the answer, -1 when the connection
  // failed or timed out.
  int Read(void* buffer, int capacity);

 private:
  std::unique_ptr<CInternetSession> session_;
  std::unique_ptr<CHttpFile> file_;
};
