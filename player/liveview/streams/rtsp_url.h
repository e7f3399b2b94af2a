// The RTSP address of an H.264 view, built only from checked parts.
#pragma once

#include <string>
#include <string_view>

#include "common/encoding/percent_encoding.h"
#include "platform/base/cstring.h"

// A host name or numeric IPv4 address: letters, digits, '.', '-' only
// (nothing that could end the authority or start a path).
bool IsUrlHost(const CString& host);
// A decimal port of 1 to 65535.
bool IsUrlPort(const CString& port);

// "primary" or "secondary" (already lower case), else empty.
CString CheckedProfile(const CString& profile);

// "rtsp://user:password@host:port/hsub" for the secondary profile, else
// ".../h264", user and password percent-encoded; empty when the host or
// port is unusable.
std::string BuildRtspUrl(const CString& user, const CString& password, const CString& host, const CString& port,
                         const CString& profile);
