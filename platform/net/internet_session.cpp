/*
 * Builds HTTP requests for the session and connection classes. Each request starts from a copy of
 * the session's agent and time-outs, gets its URL percent-encoded and its headers added, and
 * becomes a CHttpFile that shares the session's settings object. OpenURL sends at once and throws
 * on failure, while OpenRequest only prepares the file. Time-outs are copied when a request is
 * built, so changing them later reaches only requests built afterwards.
 */
#include "platform/net/internet_session.h"

#include <cwctype>

#include "platform/base/textconv.h"
#include "platform/net/http_transfer.h"
#include "platform/net/internal/http_text.h"

using orvo::platform::WideToNarrow;

namespace {

bool HasHttpScheme(const std::wstring& url) {
  auto startsWith = [&](const wchar_t* prefix) {
    const std::wstring p(prefix);
    if (url.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (std::towlower(static_cast<wint_t>(url[i])) != static_cast<wint_t>(p[i])) return false;
    }
    return true;
  };
  return startsWith(L"http://") || startsWith(L"https://");
}

orvo::net::HttpRequestSpec SpecFromSession(const orvo::net::SessionSettings& s) {
  orvo::net::HttpRequestSpec spec;
  spec.agent = s.agent;
  spec.timeouts = s.timeouts;
  return spec;
}

const wchar_t* VerbName(int verb) {
  static constexpr const wchar_t* kVerbs[] = {L"POST", L"GET", L"HEAD", L"PUT", L"LINK", L"DELETE", L"UNLINK"};
  // The index follows the HTTP_VERB_* values, from POST at 0 to UNLINK at 6; any other number
  // falls back to GET.
  return verb >= 0 && verb < 7 ? kVerbs[verb] : L"GET";
}

}  // namespace

CInternetSession::CInternetSession(LPCWSTR agent, DWORD_PTR, DWORD, LPCWSTR, LPCWSTR, DWORD)
    : settings_(std::make_shared<orvo::net::SessionSettings>()) {
  if (agent) settings_->agent = WideToNarrow(agent);
}

CInternetSession::~CInternetSession() = default;

BOOL CInternetSession::SetOption(DWORD option, DWORD value) {
  return settings_->timeouts.Set(option, value) ? TRUE : FALSE;
}

BOOL CInternetSession::SetOption(DWORD option, LPCVOID buffer, DWORD length) {
  return settings_->credentials.Set(option, buffer, length) ? TRUE : FALSE;
}

CHttpFile* CInternetSession::OpenURL(LPCWSTR url, DWORD_PTR context, DWORD, LPCWSTR headers, DWORD headersLength) {
  const std::wstring text = url ? url : L"";
  if (!HasHttpScheme(text)) throw CInternetException(ERROR_INTERNET_UNRECOGNIZED_SCHEME, context);
  orvo::net::HttpRequestSpec spec = SpecFromSession(*settings_);
  spec.url = orvo::net::UrlForTransfer(text.c_str());
  spec.headers = orvo::net::SplitHeaderLines(headers, static_cast<long>(headersLength));
  // If Send fails, the unique_ptr deletes the file as the exception leaves; release hands the file
  // to the caller only on success.
  std::unique_ptr<CHttpFile> file(new CHttpFile(settings_, spec, context));
  if (const DWORD error = file->Send()) throw CInternetException(error, context);
  return file.release();
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCWSTR server, DWORD flags, INTERNET_PORT port) {
  const bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
  return new CHttpConnection(settings_, server ? server : L"", port, secure);
}

void CInternetSession::Close() {}

CHttpConnection::CHttpConnection(std::shared_ptr<orvo::net::SessionSettings> settings, std::wstring server,
                                 INTERNET_PORT port, bool secure)
    : settings_(std::move(settings)), server_(std::move(server)), port_(port), secure_(secure) {}

CHttpFile* CHttpConnection::OpenRequest(int verb, LPCWSTR object, LPCWSTR referer, DWORD_PTR context,
                                        LPCWSTR* acceptTypes, LPCWSTR version, DWORD flags) {
  return OpenRequest(VerbName(verb), object, referer, context, acceptTypes, version, flags);
}

CHttpFile* CHttpConnection::OpenRequest(LPCWSTR verb, LPCWSTR object, LPCWSTR referer, DWORD_PTR context,
                                        LPCWSTR* acceptTypes, LPCWSTR version, DWORD flags) {
  // A request is HTTPS when either the connection or the request's own flags ask for it.
  const bool secure = secure_ || (flags & INTERNET_FLAG_SECURE) != 0;
  const INTERNET_PORT port = port_ != INTERNET_INVALID_PORT_NUMBER
                                 ? port_
                                 : (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  std::wstring host = server_;
  if (host.find(L':') != std::wstring::npos) host = L"[" + host + L"]";  // a numeric IPv6 address
  std::wstring path = object ? object : L"/";
  if (path.empty() || path[0] != L'/') path.insert(0, 1, L'/');
  const std::wstring url = (secure ? L"https://" : L"http://") + host + L":" + std::to_wstring(port) + path;

  orvo::net::HttpRequestSpec spec = SpecFromSession(*settings_);
  spec.url = orvo::net::UrlForTransfer(url.c_str());
  spec.verb = WideToNarrow(verb && *verb ? verb : L"GET");
  // Only the exact text "HTTP/1.0" selects HTTP 1.0.
  spec.http10 = version && std::wstring(version) == L"HTTP/1.0";
  if (referer && *referer) spec.headers.push_back("Referer: " + WideToNarrow(referer));
  if (acceptTypes && *acceptTypes) {
    std::string accept = "Accept: ";
    // The list ends at a null entry, and all types join into one header: {"text/html",
    // "image/png"} gives "Accept: text/html, image/png".
    for (LPCWSTR* type = acceptTypes; *type; ++type) {
      if (type != acceptTypes) accept += ", ";
      accept += WideToNarrow(*type);
    }
    spec.headers.push_back(accept);
  }
  return new CHttpFile(settings_, spec, context);
}
