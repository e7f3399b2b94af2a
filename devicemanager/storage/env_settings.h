// Settings of the device manager in its "EnvInfo.ini" beyond the language
// and the saved sign-in (section "General"; see README):
//   ServiceHost  host name of the account service, optionally with
//                ":port" in place of the service's port 5443 (no default:
//                sign-in is impossible until it is set)
//   CaBundle     PEM file of the authorities trusted for the service
//                (default: the system's bundle)
//   SignInKey1, SignInKey2  key texts of the saved sign-in and of stored
//                device passwords (defaults below; at least four characters)
#pragma once

#include "platform/base/cstring.h"

namespace orvo::devmgr {

inline constexpr wchar_t kDefaultSignInKey1[] = L"keys.telmir-a.net";
inline constexpr wchar_t kDefaultSignInKey2[] = L"quiet_amber_lanterns";

struct EnvSettings {
  CString serviceHost;
  CString caBundle;
  CString signInKey1 = kDefaultSignInKey1;
  CString signInKey2 = kDefaultSignInKey2;
};

// The host and port a ServiceHost value names: "host" alone is the service
// port; "host:port" with a port of 1 to 65535 another one. A value with a
// port that is not a number in range keeps the whole text as the host (and
// fails to resolve, which the requests report).
void SplitServiceHost(const CString& value, CString& host, int& port, int defaultPort);

// Reads the settings of `settingsPath`; a key text shorter than four
// characters keeps its default (with a diagnostic line).
EnvSettings ReadEnvSettings(const CString& settingsPath);

// The device manager's own debugger line "[Orvo Device Manager] ..." (a
// line break is added when the text has none), written at level debug.
void DeviceManagerTrace(const CString& text);
// A failure the device manager reports: a warning with the subject
// "Orvo Device Manager".
void DeviceManagerWarning(const CString& text);

}  // namespace orvo::devmgr
