#include "player/liveview/streams/rtsp_url.h"

#include <cwctype>

#include "platform/base/textconv.h"

bool IsUrlHost(const CString& host) {
  if (host.IsEmpty() || host.GetLength() > 253) return false;
  for (const wchar_t c : std::wstring_view(host.GetString())) {
    const bool ok =
        (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
    if (!ok) return false;
  }
  return true;
}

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

CString CheckedProfile(const CString& profile) {
  return profile == L"primary" || profile == L"secondary" ? profile : CString();
}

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
