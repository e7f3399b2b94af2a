/*
 * Builds the RTSP address of a camera from its login, host, port and stream profile. The host and
 * port are checked against narrow character rules and used as they are. The user name and password
 * are percent-encoded so that characters such as ':' or '@' cannot split the address. The profile
 * only chooses the path.
 */
#include "player/liveview/rtsp_url.h"

#include <cwctype>

#include "platform/base/textconv.h"

// Letters, digits and "-._~" are copied as they are. Every other byte becomes '%' and two
// upper-case hex digits, so '@' (0x40) gives "%40". A character of several UTF-8 bytes gives one
// triplet per byte.
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

// Only ASCII letters, digits, '.' and '-' pass, up to 253 characters. A host with ":port" or an
// IPv6 literal is refused.
bool IsUrlHost(const CString& host) {
  if (host.IsEmpty() || host.GetLength() > 253) return false;
  for (const wchar_t c : std::wstring_view(host.GetString())) {
    const bool ok =
        (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
    if (!ok) return false;
  }
  return true;
}

// The five-digit cap keeps the value below 100000, so the sum never overflows. "0" and "65536" are
// refused, while "08080" passes as 8080.
bool IsUrlPort(const CString& port) {
  const std::wstring_view digits(port.GetString());
  if (digits.empty() || digits.size() > 5) return false;
  long value = 0;
  for (const wchar_t c : digits) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  return value >= 1 && value <= 65535;
}

// Anything but exactly "primary" or "secondary" (lower case) gives an empty string.
CString CheckedProfile(const CString& profile) {
  return profile == L"primary" || profile == L"secondary" ? profile : CString();
}

// Returns an empty string when the host or port fails its check. The profile is compared in lower
// case: "Secondary" gives "/hsub", and any other value, empty included, gives "/h264".
std::string BuildRtspUrl(const CString& user, const CString& password, const CString& host, const CString& port,
                         const CString& profile) {
  if (!IsUrlHost(host) || !IsUrlPort(port)) return {};
  using orvo::platform::WideToNarrow;
  CString lower = profile;
  lower.MakeLower();
  return "rtsp://" + PercentEncode(WideToNarrow(user.GetString())) + ":" +
         PercentEncode(WideToNarrow(password.GetString())) + "@" + WideToNarrow(host.GetString()) + ":" +
         WideToNarrow(port.GetString()) + (lower == L"secondary" ? "/hsub" : "/h264");
}
