// The camera's H.264 stream over HTTP.

#include "player/core/http_request_open.h"
#include "player/core/http_stream_reader.h"
#include "player/liveview/streams/live_stream_source.h"

namespace {

// The reader holds both the session and the request, so they live exactly as long as the source.
class HttpLiveSource : public LiveStreamSource {
 public:
  HttpLiveSource(std::unique_ptr<CInternetSession> session, std::unique_ptr<CHttpFile> file)
      : reader_(std::move(session), std::move(file)) {}
  int Read(uint8_t* buffer, int capacity) override { return reader_.Read(buffer, capacity); }

 private:
  HttpStreamReader reader_;
};

}  // namespace

// Starts as refused. Only a 200 reply gives a source. Any other reply leaves its HTTP status as
// the code, and an internet exception leaves 0. Without a source, the file and session are closed
// here.
LiveSourceOpening OpenHttpLiveSource(const LiveThreadStart& start) {
  CString url;
  url.Format(L"http://%s/user/nph-Hstream.cgi?%s", start.hostPort.GetString(), start.streamQuery.GetString());
  auto session = std::make_unique<CInternetSession>();
  SetRequestTimeouts(*session);
  LiveSourceOpening opening;
  opening.refused = true;
  try {
    DWORD status = 0;
    std::unique_ptr<CHttpFile> file = OpenWithAuthRetry(*session, url, start.userId, start.password, status);
    if (file && status == HTTP_STATUS_OK) {
      opening.source = std::make_unique<HttpLiveSource>(std::move(session), std::move(file));
      opening.refused = false;
      return opening;
    }
    opening.code = static_cast<int>(status);
    if (file) file->Close();
  } catch (const CInternetException&) {
    opening.code = 0;
  }
  session->Close();
  return opening;
}
