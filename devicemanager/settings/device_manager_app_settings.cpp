#include "devicemanager/settings/device_manager_app_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/language_setting.h"
#include "common/moved_settings.h"
#include "common/program_path.h"
#include "devicemanager/account/api_request.h"
#include "devicemanager/resources/resource.h"
#include "devicemanager/storage/saved_sign_in.h"
#include "platform/base/resources.h"
#include "platform/base/textconv.h"
#include "platform/net/net_settings.h"
#include "platform/sys/flushed_temporary.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"

using orvo::devmgr::DeviceManagerTrace;
using orvo::devmgr::DeviceManagerWarning;
using orvo::platform::NarrowToWide;
using orvo::platform::WideToNarrow;

namespace {

DeviceManagerAppSettings* g_deviceManagerAppSettings = nullptr;

// mkdir -p for the folders above the data folder (they exist on most
// systems, not on every fresh account).
void MakeParents(const std::string& path) {
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    mkdir(path.substr(0, at).c_str(), 0700);
  }
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The whole file and its permissions; errno tells why when it cannot be
// read.
bool ReadWholeFile(const std::string& path, std::string& bytes, mode_t& mode) {
  const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  bool ok = fstat(in, &st) == 0;
  mode = st.st_mode & 0777;
  char buffer[8192];
  while (ok) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.append(buffer, static_cast<std::size_t>(n));
  }
  const int error = errno;
  close(in);
  errno = error;
  return ok;
}

// Copies `from` to `to`, failing when `to` exists. errno tells why. The
// copy is written whole under a temporary name and flushed before link()
// gives it the final name, which fails when that name exists: a crash or a
// power loss during the copy leaves no short settings file that every later
// start would take (refusing to copy over it) while the whole original is
// never read again.
bool CopyFileFailIfExists(const std::string& from, const std::string& to) {
  std::string bytes;
  mode_t mode = 0;
  std::string temp;
  if (!ReadWholeFile(from, bytes, mode) || !orvo::platform::WriteFlushedTemporary(to, bytes, mode, temp)) return false;
  const bool linked = link(temp.c_str(), to.c_str()) == 0;
  const int error = errno;
  unlink(temp.c_str());
  if (!linked) {
    errno = error;
    return false;
  }
  // The new name must be on the disk before the caller removes the
  // original.
  orvo::platform::FlushFolderOf(to);
  return true;
}

CString LoadOwnString(UINT id) {
  const wchar_t* text = orvo::platform::FindString(AfxGetInstanceHandle(), id);
  return text ? text : L"";
}

}  // namespace

CString GetWin32ErrorText(int error) { return CString(NarrowToWide(std::strerror(error))); }

CString CreateDataFolder(const CString& name) {
  CString path;
  path.Format(L"%s/%s", NarrowToWide(LocalAppDataFolder()).c_str(), name.GetString());
  const std::string narrow = WideToNarrow(path.str());
  struct stat st {};
  if (stat(narrow.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path;
  MakeParents(narrow);
  if (mkdir(narrow.c_str(), 0700) == 0) return path;
  CString line;
  line.Format(L"%s create failed, %s", path.GetString(), GetWin32ErrorText(errno).GetString());
  DeviceManagerWarning(line);
  return CString();
}

DeviceManagerAppSettings::DeviceManagerAppSettings() : m_strLanguageCode(L"jp") { g_deviceManagerAppSettings = this; }

DeviceManagerAppSettings::~DeviceManagerAppSettings() {
  if (g_deviceManagerAppSettings == this) g_deviceManagerAppSettings = nullptr;
}

DeviceManagerAppSettings* GetDeviceManagerAppSettings() { return g_deviceManagerAppSettings; }

int DeviceManagerAppSettings::InitPaths() {
  m_strProgramPath = ProgramPath();
  const int cut = m_strProgramPath.ReverseFind(L'/');
  const CString programFolder = cut >= 0 ? m_strProgramPath.Left(cut) : CString();
  m_strProgramFolder = programFolder + L"/";
  const CString format = LoadOwnString(IDS_SETTINGS_PATH_FORMAT);
  m_strSettingsPath.Format(format, programFolder.GetString());

  const CString dataFolder = CreateDataFolder(LoadOwnString(IDS_BRAND));
  if (dataFolder.IsEmpty()) return 0;

  CString newPath;
  newPath.Format(format, dataFolder.GetString());
  const std::string oldFile = WideToNarrow(m_strSettingsPath.str());
  const std::string newFile = WideToNarrow(newPath.str());
  if (FileExists(oldFile)) {
    CString line;
    if (CopyFileFailIfExists(oldFile, newFile)) {
      line.Format(L"copy success, %s -> %s", m_strSettingsPath.GetString(), newPath.GetString());
      DeviceManagerTrace(line);
      if (unlink(oldFile.c_str()) != 0) {
        line.Format(L"delete failed, %s, %s", m_strSettingsPath.GetString(), GetWin32ErrorText(errno).GetString());
        DeviceManagerWarning(line);
      }
    } else {
      line.Format(L"copy failed, %s -> %s, %s", m_strSettingsPath.GetString(), newPath.GetString(),
                  GetWin32ErrorText(errno).GetString());
      DeviceManagerWarning(line);
    }
  }
  m_strSettingsPath = newPath;
  return 1;
}

int DeviceManagerAppSettings::ReadLanguage() { return ReadLanguageSetting(m_strSettingsPath, m_strLanguageCode); }

void DeviceManagerAppSettings::WriteLanguage() {
  if (!WritePrivateProfileStringW(L"General", L"Language", m_strLanguageCode, m_strSettingsPath)) {
    CString line;
    line.Format(L"WritePrivateProfileString failed, errno=%d", static_cast<int>(GetLastError()));
    DeviceManagerWarning(line);
  }
}

int DeviceManagerAppSettings::ReadUserInfo(int& saveEmail, int& savePassword, CString& email, CString& password) {
  // Room beyond the record's 254 bytes, so a longer value is seen whole and
  // refused rather than read cut.
  wchar_t value[1024] = {};
  GetPrivateProfileStringW(L"General", L"UserInfo", nullptr, value, 1024, m_strSettingsPath);
  orvo::devmgr::SavedSignIn record;
  if (!orvo::devmgr::DecodeSavedSignIn(value, record, settings_.signInKey1, settings_.signInKey2)) return 0;
  saveEmail = record.saveEmail;
  savePassword = record.savePassword;
  email = record.email;
  password = record.password;
  return 1;
}

void DeviceManagerAppSettings::WriteUserInfo(int saveEmail, int savePassword, const CString& email,
                                             const CString& password) {
  const orvo::devmgr::SavedSignIn record{saveEmail, savePassword, email, password};
  const CString value = orvo::devmgr::EncodeSavedSignIn(record, settings_.signInKey1, settings_.signInKey2);
  if (!value.IsEmpty() && !orvo::devmgr::SavedSignInFits(value)) {
    // Too long to be read back: no saved sign-in rather than a cut one or
    // an older one.
    DeviceManagerWarning(L"the saved sign-in is too long to keep; none is saved");
    WritePrivateProfileStringW(L"General", L"UserInfo", nullptr, m_strSettingsPath);
    return;
  }
  if (value.IsEmpty() || !WritePrivateProfileStringW(L"General", L"UserInfo", value, m_strSettingsPath)) {
    CString line;
    line.Format(L"WritePrivateProfileString failed, errno=%d", static_cast<int>(GetLastError()));
    DeviceManagerWarning(line);
  }
}

void DeviceManagerAppSettings::LoadLanguageModule() {
  // No fallback to another module: a missing module leaves the program's
  // own texts in force.
  const HMODULE module = LoadLibraryW(m_strProgramFolder + LanguageModuleFile(m_strLanguageCode));
  const HINSTANCE previous = AfxGetResourceHandle();
  if (module) AfxSetResourceHandle(module);
  m_texts.LoadFrom(AfxGetResourceHandle());
  if (module) AfxSetResourceHandle(previous);
}

void DeviceManagerAppSettings::ReloadSettings() {
  settings_ = orvo::devmgr::ReadEnvSettings(m_strSettingsPath);
  if (!settings_.caBundle.IsEmpty()) orvo::net::SetCaBundle(WideToNarrow(settings_.caBundle.str()));
  CString host;
  int port = API_PORT;
  orvo::devmgr::SplitServiceHost(settings_.serviceHost, host, port, API_PORT);
  orvo::devmgr::SetAccountService(host, port);
}
