/*
 * Sends account service requests over HTTPS and hands each result back to the window that asked.
 * The Send functions build an ApiRequest through MakeRequest, which copies the host and port under
 * the service mutex. StartRequest then runs ApiRequestThread on a new thread, or on the calling
 * thread when no thread starts. The worker owns and deletes the request, performs the one HTTP
 * exchange and turns the answer into an ApiResult. It waits out the request's minimum duration and
 * sends the result to the window. Whoever ends up holding the result frees it with FreeApiResult.
 */
#include "devicemanager/account/api_request.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/encoding/percent_encoding.h"
#include "devicemanager/storage/env_settings.h"
#include "devicemanager/storage/text_encodings.h"
#include "platform/base/mutex.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/net/internet_session.h"

using orvo::platform::NarrowToWide;
using orvo::platform::WideToNarrow;

namespace orvo::devmgr {
namespace {

// Guards the host and port shared between SetAccountService and every MakeRequest.
orvo::platform::Mutex g_serviceMutex;
CString g_serviceHost GUARDED_BY(g_serviceMutex);
// The host starts empty, so every request fails with a name-not-resolved error until
// SetAccountService gives it one.
int g_servicePort GUARDED_BY(g_serviceMutex) = API_PORT;

}  // namespace

void SetAccountService(const CString& host, int port) {
  orvo::platform::MutexLock lock(g_serviceMutex);
  g_serviceHost = host;
  g_servicePort = port;
}

std::string EncodePathSegment(const CString& text) { return PercentEncode(WideToNarrow(text.str())); }

namespace {

// The returned request belongs to the caller until it is handed to ApiRequestThread, which deletes
// it.
ApiRequest* MakeRequest(HWND window, int kind, int verb, const std::string& path, const CString& body) {
  auto* request = new ApiRequest{};
  {
    orvo::platform::MutexLock lock(g_serviceMutex);
    orvo::platform::CopyWide(request->host, std::size(request->host), g_serviceHost.str());
    request->port = g_servicePort;
  }
  orvo::platform::CopyWide(request->path, std::size(request->path), NarrowToWide(path));
  request->window = window;
  request->message = WM_API_RESULT;
  request->kind = kind;
  request->body = body;
  request->verb = verb;
  request->minDurationMs = API_MIN_DURATION_MS;
  return request;
}

void StartRequest(HWND window, int kind, int verb, const std::string& path, const CString& body, int tag = 0) {
  ApiRequest* request = MakeRequest(window, kind, verb, path, body);
  request->tag = tag;
  if (!AfxBeginThread(&ApiRequestThread, request)) {
    // No thread: the caller still hears of it, as a failed request.
    DeviceManagerWarning(L"no thread for an account service request");
    // An empty host makes the worker skip the network and fail at once with a name-not-resolved
    // error, which is still delivered to the window.
    request->host[0] = L'\0';
    ApiRequestThread(request);
  }
}

// Reads the body of a 200 answer; false (and the error code) when the
// connection failed before its end. A reply longer than the block is cut
// to fit it, and reading stops there (closing the file then ends the
// transfer): the receive time-out counts only idle time, so a service that
// never ends its reply would otherwise keep the request, and a sign-out on
// the window thread, running for ever.
bool ReadReply(CHttpFile& file, std::string& reply, DWORD& error) {
  char buffer[1024];
  // Stops one byte short of the block, leaving room for the zero that the result block ends with.
  while (reply.size() < RESPONSE_BLOCK_SIZE - 1) {
    DWORD available = 0;
    if (!file.QueryDataAvailable(&available)) {
      error = GetLastError();
      return false;
    }
    // Nothing more pending means the server has ended the reply.
    if (available == 0) return true;
    std::memset(buffer, 0, sizeof buffer);
    const UINT n = file.Read(buffer, 1023);
    if (n == 0) return true;
    const std::size_t room = RESPONSE_BLOCK_SIZE - 1 - reply.size();
    // Example: with 500 bytes of room left and 1023 bytes read, only 500 are kept, and the loop
    // then ends.
    reply.append(buffer, std::min<std::size_t>(n, room));
  }
  return true;
}

void WaitOutMinimum(DWORD start, DWORD minimum) {
  // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. Example: started
  // at 1000, now 1400, minimum 1500, so it sleeps 1100 ms.
  const DWORD spent = GetTickCount() - start;
  if (spent < minimum) Sleep(minimum - spent);
}

void Deliver(HWND window, UINT message, int kind, ApiResult* result) {
  // The result is freed here only when the window is gone or the send reports no delivery;
  // otherwise the window owns it.
  if (IsWindow(window) && orvo::ui::SendMessageDelivered(window, message, reinterpret_cast<WPARAM>(result), kind)) {
    return;
  }
  FreeApiResult(result);
}

}  // namespace
}  // namespace orvo::devmgr

void FreeApiResult(ApiResult* result) {
  if (!result) return;
  std::free(result->response);
  delete result;
}

void SendSignInRequest(HWND window, const CString& email, const CString& password, const CString& languageCode) {
  // The email and password go URL-encoded in the form body; the language code becomes the first
  // path segment.
  const std::string body = "user_id=" + UrlEncode(WideToNarrow(email.str())) +
                           "&user_pw=" + UrlEncode(WideToNarrow(password.str()));
  orvo::devmgr::StartRequest(window, API_SIGN_IN, CHttpConnection::HTTP_VERB_POST,
                             "/" + orvo::devmgr::EncodePathSegment(languageCode) + "/signin",
                             CString(NarrowToWide(body)));
}

void SendDeviceLookupRequest(HWND window, const CString& sessionId, const CString& languageCode, int tag) {
  using orvo::devmgr::EncodePathSegment;
  // The language code and the session id are both percent-encoded as path segments.
  orvo::devmgr::StartRequest(window, API_DEVICE_LOOKUP, CHttpConnection::HTTP_VERB_GET,
                             "/" + EncodePathSegment(languageCode) + "/device/lookup/" + EncodePathSegment(sessionId),
                             CString(), tag);
}

namespace {

std::string SignOutPath(const CString& sessionId, const CString& languageCode) {
  using orvo::devmgr::EncodePathSegment;
  return "/" + EncodePathSegment(languageCode) + "/signout/" + EncodePathSegment(sessionId);
}

}  // namespace

void SendSignOutRequest(HWND window, const CString& sessionId, const CString& languageCode) {
  orvo::devmgr::StartRequest(window, API_SIGN_OUT, CHttpConnection::HTTP_VERB_DELETE,
                             SignOutPath(sessionId, languageCode), CString());
}

void SignOutNow(const CString& sessionId, const CString& languageCode) {
  // With no window, IsWindow fails in Deliver and the result is freed there.
  ApiRequest* request = orvo::devmgr::MakeRequest(nullptr, API_SIGN_OUT, CHttpConnection::HTTP_VERB_DELETE,
                                                  SignOutPath(sessionId, languageCode), CString());
  // Nobody waits for the answer, and the request's own time-outs bound it.
  request->minDurationMs = 0;
  // Runs on the calling thread, so this returns only after the exchange has ended.
  ApiRequestThread(request);
}

UINT ApiRequestThread(LPVOID param) {
  auto* request = static_cast<ApiRequest*>(param);
  // Everything needed is copied out first, so the request can be deleted before any network work.
  const CString host = request->host;
  // INTERNET_PORT holds 16 bits; API_PORT 5443 passes unchanged.
  const auto port = static_cast<INTERNET_PORT>(request->port & 0xFFFF);
  const CString path = request->path;
  const HWND window = request->window;
  const UINT message = request->message;
  const int kind = request->kind;
  const int verb = request->verb;
  const DWORD minimum = request->minDurationMs;
  const int tag = request->tag;
  const std::string body = WideToNarrow(request->body.str());
  delete request;
  // Begins as a success (status 1, error 0); the steps below lower it.
  auto* result = new ApiResult{1, 0, nullptr, tag};
  const DWORD start = GetTickCount();

  DWORD status = 0;
  std::string reply;
  if (host.IsEmpty()) {
    orvo::devmgr::DeviceManagerWarning(L"ServiceHost is not set in EnvInfo.ini; the account service cannot be reached");
    result->errorCode = ERROR_INTERNET_NAME_NOT_RESOLVED;
  } else {
    CInternetSession session(L"MySession", 1, PRE_CONFIG_INTERNET_ACCESS);
    // Connect, send and receive each time out after 10 seconds.
    session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 10000);
    session.SetOption(INTERNET_OPTION_SEND_TIMEOUT, 10000);
    session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 10000);
    CHttpConnection* connection = nullptr;
    CHttpFile* file = nullptr;
    try {
      // INTERNET_FLAG_SECURE makes the connection HTTPS.
      connection = session.GetHttpConnection(host, INTERNET_FLAG_SECURE, port);
      // A null connection takes the same path as a thrown error, with error code 0.
      if (!connection) throw CInternetException(0);
      file = connection->OpenRequest(verb, path, nullptr, 1, nullptr, L"HTTP/1.0",
                                     INTERNET_FLAG_SECURE | INTERNET_FLAG_NO_CACHE_WRITE);
      // Only POST carries the form content type. GET and DELETE send a body only when it is
      // non-empty, and their callers pass none.
      if (verb == CHttpConnection::HTTP_VERB_POST) {
        static const wchar_t kForm[] = L"Content-Type: application/x-www-form-urlencoded";
        file->SendRequest(kForm, static_cast<DWORD>(std::wcslen(kForm)), body.data(),
                          static_cast<DWORD>(body.size()));
      } else {
        file->SendRequest(nullptr, 0, body.empty() ? nullptr : body.data(), static_cast<DWORD>(body.size()));
      }
    } catch (const CInternetException& e) {
      result->errorCode = e.m_dwError;
    }
    // The status stays 0 when no file was opened.
    if (file) file->QueryInfoStatusCode(status);
    if (status == 200) {
      DWORD error = 0;
      bool complete = false;
      try {
        complete = orvo::devmgr::ReadReply(*file, reply, error);
      } catch (const CInternetException& e) {
        error = e.m_dwError;
      }
      // A reply cut off by a failed connection is a failure, not a short
      // success.
      if (!complete) {
        status = 0;
        result->errorCode = error;
      }
    }
    // Closed in the reverse order of opening: file, connection, then session.
    if (file) {
      file->Close();
      delete file;
    }
    if (connection) {
      connection->Close();
      delete connection;
    }
    session.Close();
  }

  if (status == 200) {
    // The block is zeroed, and the reply is at most one byte shorter than it, so the copied reply
    // is always zero-terminated.
    result->response = static_cast<char*>(std::calloc(RESPONSE_BLOCK_SIZE, 1));
    if (result->response) {
      std::memcpy(result->response, reply.data(), reply.size());
    } else {
      // A failed allocation turns a 200 answer into a failure.
      result->status = -1;
    }
  } else {
    // Example: a 404 with no internet error gives status -3 and errorCode 404. A failed connection
    // gives -1 with its internet error code.
    result->status = status == 404 ? -3 : -1;
    if (result->errorCode == 0) result->errorCode = status;
  }
  // Every result, failed or not, is held back until the minimum duration has passed since the
  // start.
  orvo::devmgr::WaitOutMinimum(start, minimum);
  orvo::devmgr::Deliver(window, message, kind, result);
  return 0;
}
