/*
 * Takes a wide URL, percent-encodes it and parses it with libcurl's URL API. Only the http and
 * https schemes are accepted. It fills HttpUrlParts with the host stripped of IPv6 brackets, the
 * port the URL names or else the scheme's default, and the path joined with its query.
 */
#include "platform/net/http_url.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

#include "platform/base/textconv.h"
#include "platform/net/internal/http_text.h"

namespace orvo::net {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// One part of a parsed URL; empty when absent.
std::string UrlPart(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

bool ParseHttpUrl(LPCWSTR url, HttpUrlParts& parts) {
  // UrlDeleter frees the handle on every return path, the early failures included.
  const std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, UrlForTransfer(url).c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = UrlPart(handle.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return false;
  parts.secure = scheme == "https";
  std::string host = UrlPart(handle.get(), CURLUPART_HOST);
  // A bracketed IPv6 host such as "[::1]" becomes "::1"; the size check leaves "[]" as it stands.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  parts.host = orvo::platform::NarrowToWide(host);
  const std::string port = UrlPart(handle.get(), CURLUPART_PORT);
  parts.port = port.empty() ? (parts.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT)
                            : static_cast<INTERNET_PORT>(std::strtoul(port.c_str(), nullptr, 10));
  std::string object = UrlPart(handle.get(), CURLUPART_PATH);
  const std::string query = UrlPart(handle.get(), CURLUPART_QUERY);
  // An absent path becomes "/" before the query is appended, so a URL with only a query gives
  // "/?q=1".
  if (object.empty()) object = "/";
  if (!query.empty()) object += "?" + query;
  parts.object = orvo::platform::NarrowToWide(object);
  return !parts.host.empty();
}

}  // namespace orvo::net
