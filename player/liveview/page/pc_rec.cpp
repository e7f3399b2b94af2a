/*
 * Reads the PC REC address from an INI settings file, trimmed of spaces, using the player's own
 * file when it names an address and the moved copy otherwise. OpenPcRecAddress drops addresses
 * that IsOpenablePcRecAddress rejects and hands the rest to xdg-open as a detached process, or to
 * the test opener when one is set; that hook is state shared across threads and read or written
 * only under openerLock.
 */
#include "player/liveview/page/pc_rec.h"

#include "common/moved_settings.h"
#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/sys/profile.h"
#include "platform/sys/spawn.h"

namespace {

orvo::platform::Mutex openerLock;
UrlOpener testOpener GUARDED_BY(openerLock);

}  // namespace

CString ReadPcRecAddress(const CString& settingsPath) {
  // Longer values are cut to the 1023 characters the buffer holds.
  wchar_t buffer[1024] = {};
  GetPrivateProfileStringW(L"General", L"PcRecAddress", L"", buffer, 1024, settingsPath.GetString());
  CString address(buffer);
  address.Trim();
  return address;
}

CString PcRecSettingsPath(const CString& ownSettingsPath) {
  return ReadPcRecAddress(ownSettingsPath).IsEmpty() ? MovedSettingsPath() : ownSettingsPath;
}

bool IsOpenablePcRecAddress(const CString& address) {
  const int scheme = address.Find(L"://");
  if (scheme <= 0) return false;
  for (int i = 0; i < scheme; ++i) {
    const wchar_t c = address[i];
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    if (!letter && !(i > 0 && ((c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.'))) return false;
  }
  // The authority ends at the first '/', '?' or '#'; an '@' in it marks
  // user information.
  const CString rest = address.Mid(scheme + 3);
  int end = rest.GetLength();
  for (const wchar_t stop : {L'/', L'?', L'#'}) {
    const int at = rest.Find(stop);
    if (at >= 0 && at < end) end = at;
  }
  return end > 0 && rest.Left(end).Find(L'@') < 0;
}

bool OpenPcRecAddress(const CString& settingsPath) {
  const CString address = ReadPcRecAddress(settingsPath);
  if (address.IsEmpty()) return false;
  if (!IsOpenablePcRecAddress(address)) {
    orvo::platform::DiagLine(
        orvo::platform::DiagLevel::kWarning, L"PC REC",
        L"the address in EnvInfo.ini is not opened (it must be scheme://host/... without a user name or "
        L"password)");
    return false;
  }
  {
    orvo::platform::MutexLock lock(openerLock);
    // The test opener stands in for the spawn, and the lock is held while it runs.
    if (testOpener) return testOpener(address);
  }
  if (orvo::sys::SpawnDetached({"xdg-open", CStringA(address).GetString()}) < 0) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"PC REC",
                             L"the desktop's URL opener (xdg-open) cannot be started");
    return false;
  }
  return true;
}

void SetUrlOpenerForTesting(UrlOpener opener) {
  orvo::platform::MutexLock lock(openerLock);
  testOpener = std::move(opener);
}
