#include "platform/net/http_transfer.h"

#include <curl/curl.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "platform/base/thread.h"
#include "platform/net/internal/curl_errors.h"
#include "platform/net/internal/http_text.h"
#include "platform/net/net_settings.h"
#include "platform/net/wininet.h"

namespace orvo::net {

namespace {

// Bytes a transfer buffers before it pauses until its reader catches up;
// above the largest single read of the programs (0x80000).
constexpr std::size_t kBufferLimit = 0x100000;
constexpr long kMaxRedirects = 10;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

std::string TrimLine(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
  return text.substr(begin, end - begin);
}

// The scheme to answer a 401 with: Digest when the server offers it, else
// Basic.
unsigned long ChosenAuthScheme(const std::vector<std::string>& challenges) {
  for (const std::string& c : challenges) {
    if (StartsWithNoCase(c, "Digest")) return CURLAUTH_DIGEST;
  }
  return CURLAUTH_BASIC;
}

bool IsRedirectStatus(DWORD code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

// The scheme of an absolute URL ("http" of "http://host/"); empty for a
// relative reference, which keeps the scheme of the request.
std::string SchemeOf(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = url[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  }
  return url.substr(0, colon);
}

long long ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

bool HttpTimeouts::Set(DWORD option, DWORD value) {
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      connectMs = value;
      return true;
    case INTERNET_OPTION_SEND_TIMEOUT:
      sendMs = value;
      return true;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
      receiveMs = value;
      return true;
    default:
      return false;
  }
}

bool HttpCredentials::Set(DWORD option, const void* text, DWORD length) {
  if (option == INTERNET_OPTION_USERNAME) {
    user = BoundedWide(text, length);
  } else if (option == INTERNET_OPTION_PASSWORD) {
    password = BoundedWide(text, length);
  } else {
    return false;
  }
  return true;
}

struct HttpTransfer::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  bool added = false;
  DWORD currentStatus = 0;  // status line of the response being received
  bool currentHasLocation = false;
  bool secure = false;  // the request went out over HTTPS
  // A response sent the secure request to another scheme; libcurl refuses
  // to follow, and the failure is reported as such.
  bool leftSecureScheme = false;
};

HttpTransfer::HttpTransfer() : handles_(std::make_unique<Handles>()) {
  InitCurlOnce();
  handles_->easy = curl_easy_init();
  handles_->multi = curl_multi_init();
  if (handles_->multi)
    waker_ = std::make_unique<orvo::platform::BlockedWaitWaker>(
        [](void* multi) { curl_multi_wakeup(static_cast<CURLM*>(multi)); }, handles_->multi);
}

HttpTransfer::~HttpTransfer() {
  waker_.reset();  // before the handle it wakes goes
  if (handles_->added) curl_multi_remove_handle(handles_->multi, handles_->easy);
  if (handles_->easy) curl_easy_cleanup(handles_->easy);
  if (handles_->multi) curl_multi_cleanup(handles_->multi);
  curl_slist_free_all(handles_->headers);
}

void HttpTransfer::Abort(DWORD error) {
  if (handles_->added) curl_multi_remove_handle(handles_->multi, handles_->easy);
  handles_->added = false;
  if (!finished_) {
    finished_ = true;
    finishError_ = error;
  }
}

void HttpTransfer::ResetResponse() {
  status_ = 0;
  headersDone_ = false;
  finished_ = false;
  finishError_ = 0;
  paused_ = false;
  drained_ = false;
  answered_ = false;
  challenges_.clear();
  uploaded_ = 0;
  buffer_.clear();
  readOffset_ = 0;
  handles_->currentStatus = 0;
  handles_->currentHasLocation = false;
  handles_->leftSecureScheme = false;
}

bool HttpTransfer::ConfigureRequest(const HttpRequestSpec& request, const std::string& user,
                                    const std::string& password) {
  CURL* easy = handles_->easy;
  if (!easy || !handles_->multi) return false;
  connectTimeoutMs_ = EffectiveTimeout(request.timeouts.connectMs);
  sendTimeoutMs_ = EffectiveTimeout(request.timeouts.sendMs);
  receiveTimeoutMs_ = EffectiveTimeout(request.timeouts.receiveMs);

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A stop while the host name is being looked up (a name server out of
  // reach answers after many seconds) must not wait for the lookup's
  // thread: libcurl leaves it to end on its own.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A secure request never goes on in clear: its body or credentials would
  // follow the redirect unprotected, and a clear answer would pass for the
  // secure server's.
  handles_->secure = strncasecmp(request.url.c_str(), "https:", 6) == 0;
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, handles_->secure ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Credentials never follow a redirect to another host.
  curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, request.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, request.agent.empty() ? nullptr : request.agent.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs_));
  // Through a proxy a secure request first asks for a tunnel; the proxy's
  // answer to that is not the server's, and taken for it the request itself
  // would never be sent.
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string ca = CaBundle();
  if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());

  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpTransfer::OnRequestReady);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);

  // The verb and its body.
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  const bool hasBody = !request.body.empty() || request.verb == "POST";
  if (request.verb == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request.verb != "GET") {
    if (request.verb != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
    if (hasBody) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
  }

  curl_slist_free_all(handles_->headers);
  handles_->headers = nullptr;
  for (const std::string& h : request.headers) handles_->headers = curl_slist_append(handles_->headers, h.c_str());
  // The server gets the body at once; no "Expect: 100-continue" round.
  if (hasBody) handles_->headers = curl_slist_append(handles_->headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles_->headers);

  if (!user.empty() || !password.empty()) {
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, ChosenAuthScheme(lastChallenges_));
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_USERNAME, nullptr);
    curl_easy_setopt(easy, CURLOPT_PASSWORD, nullptr);
  }
  return true;
}

DWORD HttpTransfer::Send(const HttpRequestSpec& request, const std::string& user, const std::string& password) {
  // Credentials answer a 401 of this transfer; the first request goes
  // without them.
  const bool answerChallenge = status_ == HTTP_STATUS_DENIED;
  lastChallenges_ = challenges_;
  if (handles_->added) curl_multi_remove_handle(handles_->multi, handles_->easy);
  handles_->added = false;
  ResetResponse();
  if (!ConfigureRequest(request, answerChallenge ? user : std::string(), answerChallenge ? password : std::string())) {
    return ERROR_INTERNET_INTERNAL_ERROR;
  }
  if (curl_multi_add_handle(handles_->multi, handles_->easy) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
  handles_->added = true;
  lastActivity_ = std::chrono::steady_clock::now();

  const DWORD waiting = std::max(sendTimeoutMs_, receiveTimeoutMs_);
  const DWORD limit = (connectTimeoutMs_ == 0 || waiting == 0) ? 0 : connectTimeoutMs_ + waiting;
  const DWORD error = Drive([this] { return headersDone_; }, limit);
  if (error) return error;
  return headersDone_ ? 0 : ERROR_HTTP_INVALID_SERVER_RESPONSE;
}

DWORD HttpTransfer::WaitForData(std::size_t& available) {
  available = 0;
  if (!headersDone_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  const DWORD error = Drive([this] { return Buffered() > 0; }, receiveTimeoutMs_);
  available = Buffered();
  if (available > 0) return 0;
  return error;
}

std::size_t HttpTransfer::Take(void* buffer, std::size_t max) {
  const std::size_t n = std::min(max, Buffered());
  if (n > 0) std::memcpy(buffer, buffer_.data() + readOffset_, n);
  readOffset_ += n;
  if (readOffset_ == buffer_.size()) {
    buffer_.clear();
    readOffset_ = 0;
  } else if (readOffset_ > kBufferLimit / 2) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(readOffset_));
    readOffset_ = 0;
  }
  return n;
}

template <class Ready>
DWORD HttpTransfer::Drive(Ready ready, DWORD idleLimitMs) {
  const auto callStart = std::chrono::steady_clock::now();
  // A read that emptied the buffer finds nothing new in libcurl: it reads
  // its socket dry (and whatever the TLS layer holds) before it hands the
  // data over, and asks for an immediate turn when it stops short. Asking
  // it again at once would cost a call and a system call for every picture.
  bool pollFirst = drained_;
  drained_ = false;
  for (;;) {
    if (ready()) return 0;
    if (finished_) return finishError_;
    if (!orvo::platform::ThreadAlive()) {
      Abort(ERROR_INTERNET_OPERATION_CANCELLED);
      return finishError_;
    }
    if (idleLimitMs != 0 && ElapsedMs(std::max(lastActivity_, callStart)) >= idleLimitMs) {
      Abort(ERROR_INTERNET_TIMEOUT);
      return finishError_;
    }
    if (paused_) {
      // Only called with an empty buffer: there is room again.
      paused_ = false;
      pollFirst = false;
      curl_easy_pause(handles_->easy, CURLPAUSE_CONT);
      continue;
    }
    if (!pollFirst) {
      int running = 0;
      curl_multi_perform(handles_->multi, &running);
      CollectFinished();
      if (ready() || finished_) {
        drained_ = true;
        continue;
      }
    }
    pollFirst = false;
    curl_multi_poll(handles_->multi, nullptr, 0, HttpWaitStepMs(), nullptr);
  }
}

void HttpTransfer::CollectFinished() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(handles_->multi, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == handles_->easy) {
      finished_ = true;
      finishError_ = MapCurlResult(msg->data.result, handles_->easy);
      if (msg->data.result != CURLE_OK && handles_->leftSecureScheme)
        finishError_ = ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR;
    }
  }
}

void HttpTransfer::HandleHeaderLine(const std::string& line) {
  lastActivity_ = std::chrono::steady_clock::now();
  if (StartsWithNoCase(line, "HTTP/")) {
    // A new response: a redirect, an interim response or the final one.
    const std::size_t space = line.find(' ');
    handles_->currentStatus =
        space == std::string::npos ? 0 : static_cast<DWORD>(std::strtoul(line.c_str() + space + 1, nullptr, 10));
    handles_->currentHasLocation = false;
    challenges_.clear();
    return;
  }
  const std::string trimmed = TrimLine(line);
  if (trimmed.empty()) {
    const DWORD code = handles_->currentStatus;
    if (code >= 100 && code < 200) return;
    if (IsRedirectStatus(code) && handles_->currentHasLocation) return;  // libcurl follows it
    status_ = code;
    headersDone_ = true;
    answered_ = true;
    return;
  }
  if (StartsWithNoCase(trimmed, "WWW-Authenticate:")) {
    challenges_.push_back(TrimLine(trimmed.substr(std::strlen("WWW-Authenticate:"))));
  } else if (StartsWithNoCase(trimmed, "Location:")) {
    handles_->currentHasLocation = true;
    const std::string scheme = SchemeOf(TrimLine(trimmed.substr(std::strlen("Location:"))));
    if (handles_->secure && !scheme.empty() && strcasecmp(scheme.c_str(), "https") != 0) {
      handles_->leftSecureScheme = true;
    }
  }
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  static_cast<HttpTransfer*>(self)->HandleHeaderLine(std::string(data, size * count));
  return size * count;
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* t = static_cast<HttpTransfer*>(self);
  const std::size_t n = size * count;
  if (!t->headersDone_) return n;  // the body of a response libcurl answers itself
  if (t->Buffered() > 0 && t->Buffered() + n > kBufferLimit) {
    t->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  t->buffer_.insert(t->buffer_.end(), data, data + n);
  t->lastActivity_ = std::chrono::steady_clock::now();
  return n;
}

// Called before each request goes out. libcurl answers some 401s by
// itself with another request; one Send makes exactly one request after its
// final response (redirects and fresh-connection retries are no final
// response), so such a follow-up is stopped before it is sent.
int HttpTransfer::OnRequestReady(void* self, char*, char*, int, int) {
  return static_cast<HttpTransfer*>(self)->answered_ ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

static_assert(std::is_same_v<curl_off_t, std::int64_t>);

int HttpTransfer::OnProgress(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t ulnow) {
  auto* t = static_cast<HttpTransfer*>(self);
  if (ulnow != t->uploaded_) {
    t->uploaded_ = ulnow;
    t->lastActivity_ = std::chrono::steady_clock::now();
  }
  return 0;
}

}  // namespace orvo::net
