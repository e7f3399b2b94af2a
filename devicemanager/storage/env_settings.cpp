/*
 * Reads the "General" section of the settings file into EnvSettings, splits a ServiceHost value
 * into host and port, and writes the device manager's debugger and warning lines. A key text
 * replaces its default only when it holds at least four characters.
 */
#include "devicemanager/storage/env_settings.h"

#include "platform/base/debug_output.h"
#include "platform/base/diagnostics.h"
#include "platform/sys/profile.h"

namespace orvo::devmgr {
namespace {

CString ReadGeneral(const CString& path, const wchar_t* key) {
  wchar_t value[1024] = {};
  // A missing key yields an empty text, and a value longer than 1023 characters is cut to fit the
  // buffer.
  GetPrivateProfileStringW(L"General", key, nullptr, value, 1024, path);
  return value;
}

void ReadKeyText(const CString& path, const wchar_t* key, CString& target) {
  const CString value = ReadGeneral(path, key);
  // An absent or empty key keeps the default silently, while one to three characters warn and keep
  // it.
  if (value.IsEmpty()) return;
  if (value.GetLength() < 4) {
    CString line;
    line.Format(L"%s holds fewer than four characters; the default key text is used", key);
    DeviceManagerWarning(line);
    return;
  }
  target = value;
}

}  // namespace

void SplitServiceHost(const CString& value, CString& host, int& port, int defaultPort) {
  host = value;
  port = defaultPort;
  const int colon = value.ReverseFind(L':');
  // There is no split for ":80" (colon first), "host:" (nothing after it) or a value without a
  // colon; for "host:8443" the digits become port 8443.
  if (colon <= 0 || colon + 1 >= value.GetLength()) return;
  long number = 0;
  for (int i = colon + 1; i < value.GetLength(); ++i) {
    const wchar_t c = value[i];
    if (c < L'0' || c > L'9') return;
    number = number * 10 + (c - L'0');
    // The loop stops once the number passes 65535, so a long digit run cannot overflow; "host:0"
    // is refused by the check below.
    if (number > 65535) return;
  }
  if (number < 1) return;
  host = value.Left(colon);
  port = static_cast<int>(number);
}

EnvSettings ReadEnvSettings(const CString& settingsPath) {
  EnvSettings settings;
  settings.serviceHost = ReadGeneral(settingsPath, L"ServiceHost");
  settings.caBundle = ReadGeneral(settingsPath, L"CaBundle");
  ReadKeyText(settingsPath, L"SignInKey1", settings.signInKey1);
  ReadKeyText(settingsPath, L"SignInKey2", settings.signInKey2);
  return settings;
}

void DeviceManagerTrace(const CString& text) {
  CString line = L"[Orvo Device Manager] " + text;
  if (line.Right(1) != L"\n") line += L"\n";
  OutputDebugStringW(line);
}

void DeviceManagerWarning(const CString& text) {
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Orvo Device Manager", text.GetString());
}

}  // namespace orvo::devmgr
