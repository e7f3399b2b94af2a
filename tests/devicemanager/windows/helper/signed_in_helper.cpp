// The device manager as it is once signed in, for the test of its end on a
// signal: its device list window opens on an empty list for the session
// "session-9" of the account service at 127.0.0.1:<port>, whose authority
// is the PEM file <CA file>. It says "ready" once the window is up and its
// loop runs, and "closed" when the window's loop has ended.
// Arguments: <port> <CA file>.
#include <cstdio>
#include <sstream>
#include <string>

#include <QTimer>

#include "devicemanager/account/api_request.h"
#include "devicemanager/app/orvo_device_manager_app.h"
#include "devicemanager/windows/orvo_device_manager_dlg.h"
#include "platform/base/textconv.h"
#include "platform/net/net_settings.h"
#include "platform/ui/app.h"

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

class SignedInApp : public COrvoDeviceManagerApp {
 public:
  BOOL InitInstance() override {
    std::istringstream args(orvo::platform::WideToNarrow(CString(m_lpCmdLine).str()));
    int port = 0;
    std::string caFile;
    args >> port >> caFile;
    orvo::net::SetCaBundle(caFile);
    orvo::devmgr::SetAccountService(L"127.0.0.1", port);
    InitPaths();
    m_strLanguageCode = L"en";
    LoadLanguageModule();
    m_strSessionId = L"session-9";
    COrvoDeviceManagerDlg devices(m_strSettingsPath, m_strProgramFolder);
    m_pMainWnd = &devices;
    if (devices.LoadDeviceList(L"{\"result\":\"ok\",\"camera_list\":[]}") != 0) return FALSE;
    // Ready once the window is up and its loop runs.
    QTimer::singleShot(0, [] { Say("ready"); });
    devices.DoModal();
    m_pMainWnd = nullptr;
    Say("closed");
    return FALSE;
  }
};

SignedInApp theApp;

}  // namespace

int main(int argc, char** argv) { return orvo::ui::RunApplication(argc, argv); }
