// CInternetSession and CHttpConnection: HTTP and HTTPS requests in the shape
// of the class library's Internet classes, over libcurl.
//
// Nothing caps the connections per host: every request has a connection of
// its own. Nothing is cached. Proxies come from the environment
// (http_proxy, https_proxy, no_proxy). HTTPS checks the certificate and the
// host name against the CA bundle of net_settings.h.
#pragma once

#include <memory>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/net/http_file.h"
#include "platform/net/http_transfer.h"
#include "platform/net/wininet.h"

namespace orvo::net {

// What a session hands to its requests. Requests read the session's user
// name and password when they send, so credentials set on the session after
// a 401 serve that request's retry.
struct SessionSettings {
  std::string agent;
  HttpTimeouts timeouts;
  HttpCredentials credentials;
};

}  // namespace orvo::net

class CHttpConnection;

class CInternetSession {
 public:
  // The access type is always the pre-configured one; proxy name, bypass
  // list and flags are accepted and not used.
  explicit CInternetSession(LPCWSTR agent = nullptr, DWORD_PTR context = 1,
                            DWORD accessType = PRE_CONFIG_INTERNET_ACCESS, LPCWSTR proxyName = nullptr,
                            LPCWSTR proxyBypass = nullptr, DWORD flags = 0);
  virtual ~CInternetSession();
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // The connect, send and receive time-outs in milliseconds (for requests
  // opened afterwards).
  BOOL SetOption(DWORD option, DWORD value);
  // INTERNET_OPTION_USERNAME / INTERNET_OPTION_PASSWORD, as CHttpFile.
  BOOL SetOption(DWORD option, LPCVOID buffer, DWORD length);

  // Opens an http:// or https:// URL with GET and waits for the response
  // headers. The caller closes and deletes the file. Throws
  // CInternetException when the request cannot be made.
  CHttpFile* OpenURL(LPCWSTR url, DWORD_PTR context = 1, DWORD flags = INTERNET_FLAG_TRANSFER_ASCII,
                     LPCWSTR headers = nullptr, DWORD headersLength = 0);

  // A connection to `server` at `port` (0: the scheme's default port);
  // INTERNET_FLAG_SECURE in `flags` makes its requests HTTPS. The caller
  // closes and deletes it.
  CHttpConnection* GetHttpConnection(LPCWSTR server, DWORD flags, INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER);

  void Close();

 private:
  std::shared_ptr<orvo::net::SessionSettings> settings_;
};

class CHttpConnection {
 public:
  enum {
    HTTP_VERB_POST = 0,
    HTTP_VERB_GET = 1,
    HTTP_VERB_HEAD = 2,
    HTTP_VERB_PUT = 3,
    HTTP_VERB_LINK = 4,
    HTTP_VERB_DELETE = 5,
    HTTP_VERB_UNLINK = 6,
  };

  virtual ~CHttpConnection() = default;

  // A request for `object` (a path with its query) that SendRequest sends.
  // `version` "HTTP/1.0" asks for HTTP 1.0; INTERNET_FLAG_SECURE in `flags`
  // makes it HTTPS. The caller closes and deletes the file.
  CHttpFile* OpenRequest(int verb, LPCWSTR object, LPCWSTR referer = nullptr, DWORD_PTR context = 1,
                         LPCWSTR* acceptTypes = nullptr, LPCWSTR version = nullptr, DWORD flags = 0);
  CHttpFile* OpenRequest(LPCWSTR verb, LPCWSTR object, LPCWSTR referer = nullptr, DWORD_PTR context = 1,
                         LPCWSTR* acceptTypes = nullptr, LPCWSTR version = nullptr, DWORD flags = 0);

  void Close() {}

 private:
  friend class CInternetSession;
  CHttpConnection(std::shared_ptr<orvo::net::SessionSettings> settings, std::wstring server, INTERNET_PORT port,
                  bool secure);

  std::shared_ptr<orvo::net::SessionSettings> settings_;
  std::wstring server_;
  INTERNET_PORT port_;
  bool secure_;
};
