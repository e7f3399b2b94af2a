// The parts of an RTSP server's address that the relay needs: where to
// connect, and what to keep of the address when the library is sent to the
// relay instead.
#pragma once

#include <string>

namespace orvo::rtsp {

struct ServerUrl {
  bool ok = false;
  std::string userInfo;  // with its "@", or empty
  std::string host;      // an IPv6 address without its brackets
  std::string port = "554";
  std::string rest;  // the path and query
};

// Splits "rtsp://user:password@host:port/path" (user information, port and
// path optional); `ok` false for another scheme, an empty host or port.
ServerUrl SplitServerUrl(const std::string& url);

}  // namespace orvo::rtsp
