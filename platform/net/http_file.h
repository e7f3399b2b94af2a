// CHttpFile: one HTTP request and its response, in the shape of the class
// library's Internet classes, over libcurl (see http_transfer.h).
//
// A file made by CInternetSession::OpenURL has been sent and its response
// headers have arrived; one made by CHttpConnection::OpenRequest is sent by
// SendRequest. After a 401, the caller sets the user name and password and
// calls SendRequest again: that one retry carries the credentials in the
// scheme the server asked for (Digest or Basic). Credentials are never sent
// unasked, and never to another host after a redirect.
#pragma once

#include <memory>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/net/wininet.h"

namespace orvo::net {
class HttpTransfer;
struct HttpCredentials;
struct HttpRequestSpec;
struct SessionSettings;
}  // namespace orvo::net

class CHttpFile {
 public:
  ~CHttpFile();
  CHttpFile(const CHttpFile&) = delete;
  CHttpFile& operator=(const CHttpFile&) = delete;

  // Adds "Name: value" lines (separated by CR LF) to the request.
  BOOL AddRequestHeaders(LPCWSTR headers);

  // Sends the request and waits for the response headers. Headers and a body
  // given here replace those of an earlier send; a call without them sends
  // the request as it was sent last (the 401 retry). Throws
  // CInternetException when the request fails.
  BOOL SendRequest(LPCWSTR headers = nullptr, DWORD headersLength = 0, LPCVOID optional = nullptr,
                   DWORD optionalLength = 0);

  // The response's status code; FALSE before a response arrived.
  BOOL QueryInfoStatusCode(DWORD& status) const;

  // INTERNET_OPTION_USERNAME / INTERNET_OPTION_PASSWORD: wide text of at most
  // `length` characters (a counted terminating zero ends it early).
  BOOL SetOption(DWORD option, LPCVOID buffer, DWORD length);
  // The connect, send and receive time-outs, in milliseconds.
  BOOL SetOption(DWORD option, DWORD value);

  // Waits until body bytes have arrived and reports how many can be read
  // without waiting; 0 at the end of the body. FALSE (and *available 0)
  // when the connection failed, nothing arrived for the receive time-out or
  // the thread was asked to stop; GetLastError() then gives the code.
  BOOL QueryDataAvailable(DWORD* available);

  // Reads up to `count` bytes, waiting until that many arrived or the body
  // ended. Returns the number read, 0 at the end of the body. Throws
  // CInternetException when the connection fails before any byte was read.
  UINT Read(void* buffer, UINT count);

  void Close();

 private:
  friend class CInternetSession;
  friend class CHttpConnection;
  CHttpFile(std::shared_ptr<orvo::net::SessionSettings> session, const orvo::net::HttpRequestSpec& request,
            DWORD_PTR context);

  // Sends and returns 0 or an error code.
  DWORD Send();

  std::shared_ptr<orvo::net::SessionSettings> session_;
  std::unique_ptr<orvo::net::HttpRequestSpec> request_;
  std::unique_ptr<orvo::net::HttpTransfer> transfer_;
  std::unique_ptr<orvo::net::HttpCredentials> credentials_;
  DWORD_PTR context_;
  bool sent_ = false;
};
