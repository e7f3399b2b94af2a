// One HTTP exchange over libcurl's multi interface, driven by its caller:
// the response body is pulled, not pushed. Received bytes wait in a bounded
// buffer; when it is full the transfer pauses until the caller reads. Every
// blocking call drives the transfer in steps of at most 100 ms and gives up
// when the calling thread's alive flag is cleared (at once when the one who
// cleared it wakes blocked waits) or nothing arrived for the receive
// time-out.
//
// Internal to the layer: CHttpFile is the public face.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace orvo::platform {
class BlockedWaitWaker;
}

namespace orvo::net {

// Connect, send and receive time-outs in milliseconds; finite defaults for
// sessions that set none.
struct HttpTimeouts {
  DWORD connectMs = 60000;
  DWORD sendMs = 30000;
  DWORD receiveMs = 30000;

  // Sets INTERNET_OPTION_CONNECT/SEND/RECEIVE_TIMEOUT; false for others.
  bool Set(DWORD option, DWORD value);
};

struct HttpRequestSpec {
  std::string url;
  std::string verb = "GET";
  bool http10 = false;
  std::string agent;
  std::vector<std::string> headers;  // "Name: value" lines
  std::string body;
  HttpTimeouts timeouts;
};

// User name and password of a session or a request.
struct HttpCredentials {
  std::wstring user;
  std::wstring password;

  // Sets INTERNET_OPTION_USERNAME/PASSWORD from wide text of at most
  // `length` characters (a counted terminating zero ends it early); false
  // for other options.
  bool Set(DWORD option, const void* text, DWORD length);
};

class HttpTransfer {
 public:
  HttpTransfer();
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Sends the request (again, when it was sent before) and waits for the
  // final response's status line and headers. Credentials are sent only
  // when the previous response of this transfer was a 401; the scheme
  // (Digest or Basic) is the one that response asked for. Returns 0 or an
  // ERROR_INTERNET_* code.
  DWORD Send(const HttpRequestSpec& request, const std::string& user, const std::string& password);

  // Status code of the current response; 0 before one arrived.
  DWORD StatusCode() const { return status_; }

  // Waits until body bytes are buffered or the body ended. Returns 0 with
  // the number buffered (0 at the end of the body), or an error code.
  DWORD WaitForData(std::size_t& available);

  // Moves up to `max` buffered bytes into `buffer`; returns how many.
  std::size_t Take(void* buffer, std::size_t max);

  // Stops the exchange and drops its connection; later calls report `error`.
  void Abort(DWORD error);

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t ulnow);
  static int OnRequestReady(void* self, char*, char*, int, int);

  void HandleHeaderLine(const std::string& line);
  void ResetResponse();
  bool ConfigureRequest(const HttpRequestSpec& request, const std::string& user, const std::string& password);
  // Drives the transfer until `ready()` holds or it finished. Returns 0, or
  // an error code when it failed, timed out or was cancelled.
  template <class Ready>
  DWORD Drive(Ready ready, DWORD idleLimitMs);
  void CollectFinished();
  std::size_t Buffered() const { return buffer_.size() - readOffset_; }

  struct Handles;
  std::unique_ptr<Handles> handles_;
  // Ends a wait on the socket when a stop is asked for.
  std::unique_ptr<orvo::platform::BlockedWaitWaker> waker_;

  // The response being received.
  DWORD status_ = 0;
  bool headersDone_ = false;
  bool finished_ = false;
  DWORD finishError_ = 0;
  bool paused_ = false;
  // The last Drive ended right after libcurl read all it could: the next
  // one waits for the socket before it asks libcurl again.
  bool drained_ = false;
  // A final response (not interim, not a redirect) arrived for this send.
  bool answered_ = false;
  std::vector<std::string> challenges_;  // WWW-Authenticate values of the current response
  std::vector<std::string> lastChallenges_;
  DWORD lastStatus_ = 0;
  std::int64_t uploaded_ = 0;
  std::vector<char> buffer_;
  std::size_t readOffset_ = 0;
  std::chrono::steady_clock::time_point lastActivity_;
  DWORD receiveTimeoutMs_ = 0;
  DWORD connectTimeoutMs_ = 0;
  DWORD sendTimeoutMs_ = 0;
};

}  // namespace orvo::net
