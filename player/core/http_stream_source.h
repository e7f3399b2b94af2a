// A long HTTP answer read piece by piece: the session and the answered
// request of a stream (a camera's live stream, a recorder's blocks), closed
// together when the source goes.
//
// Threads: used by the one worker that opened it.
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "platform/net/internet_session.h"
#include "player/core/stream_source.h"

class HttpStreamSource : public StreamSource {
 public:
  HttpStreamSource(std::unique_ptr<CInternetSession> session, std::unique_ptr<CHttpFile> file);
  ~HttpStreamSource() override;
  HttpStreamSource(const HttpStreamSource&) = delete;
  HttpStreamSource& operator=(const HttpStreamSource&) = delete;

  int Read(uint8_t* buffer, int capacity) override;

 private:
  std::unique_ptr<CInternetSession> session_;
  std::unique_ptr<CHttpFile> file_;
};

// The outcome of opening a stream.
struct HttpStreamOpening {
  std::unique_ptr<StreamSource> source;  // null unless the answer was 200
  bool reached = false;                  // false: an internet error while opening
  DWORD status = 0;                      // the final status code when reached (0 when none)
};

// Opens `url` in a session of its own with the reading workers' time-outs
// and the one 401 retry (OpenWithAuthRetry). Any answer but 200 closes the
// request and the session.
HttpStreamOpening OpenHttpStream(const CString& url, const CString& user, const CString& password);
