#include "platform/media/rtsp/internal/server_url.h"

#include <algorithm>

namespace orvo::rtsp {

ServerUrl SplitServerUrl(const std::string& url) {
  static const std::string kScheme = "rtsp://";
  ServerUrl parts;
  if (url.compare(0, kScheme.size(), kScheme) != 0) return parts;
  const size_t end = std::min(url.find_first_of("/?", kScheme.size()), url.size());
  std::string authority = url.substr(kScheme.size(), end - kScheme.size());
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    parts.userInfo = authority.substr(0, at + 1);
    authority.erase(0, at + 1);
  }
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return parts;
    parts.host = authority.substr(1, close - 1);
    const std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return parts;
      parts.port = after.substr(1);
    }
  } else {
    const size_t colon = authority.rfind(':');
    parts.host = authority.substr(0, colon);
    if (colon != std::string::npos) parts.port = authority.substr(colon + 1);
  }
  parts.rest = url.substr(end);
  parts.ok = !parts.host.empty() && !parts.port.empty();
  return parts;
}

}  // namespace orvo::rtsp
