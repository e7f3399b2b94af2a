// The simulator's account service as the device manager's client sees it:
// the demo account signs in, another password is refused, the lookup lists
// the simulated cameras as devices, and the sign-out ends the session.
#include <gtest/gtest.h>

#include <string>

#include "devicemanager/account/api_request.h"
#include "devicemanager/account/parsers/api_reply.h"
#include "devicemanager/account/parsers/device_list_reply.h"
#include "platform/base/textconv.h"
#include "platform/net/net_settings.h"
#include "rigs/test_window.h"
#include "tools/orvo-sim/sim_account_service.h"

using orvo::devmgr::AccountReply;

namespace {

// Sends one request through `send` and returns the reply text ("" when the
// request failed).
template <class Send>
std::string Ask(Send send) {
  orvo::test::TestWindow window;
  std::string reply;
  bool arrived = false;
  window.onMessage = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message != WM_API_RESULT) return 0;
    auto* result = reinterpret_cast<ApiResult*>(wParam);
    if (result->status == 1 && result->response) reply = result->response;
    FreeApiResult(result);
    arrived = true;
    return 0;
  };
  send(window.GetSafeHwnd());
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return arrived; }));
  return reply;
}

}  // namespace

TEST(SimAccountService, TheDemoAccountSeesTheSimulatedCameras) {
  Json::Value cameras;
  Json::Value h264;
  h264["Name"] = "Sim H.264 1";
  h264["URL"] = "127.0.0.1";
  h264["Port"] = "40001";
  h264["ID"] = "admin";
  h264["Password"] = "";
  h264["MacAddress"] = "02:00:00:00:00:01";
  h264["UseStreamingServer"] = "no";
  Json::Value relay = h264;
  relay["Name"] = "Sim relay 1";
  relay["StreamingServerIP"] = "127.0.0.1";
  relay["StreamingServerPort"] = "40002";
  relay["UseStreamingServer"] = "yes";
  cameras["Cameras"].append(h264);
  cameras["Cameras"].append(relay);
  const SimAccount account;
  SimAccountService service(account, cameras);
  orvo::net::SetCaBundle(service.CaFile());
  orvo::devmgr::SetAccountService(L"127.0.0.1", service.port());

  const std::string refused = Ask([](HWND w) { SendSignInRequest(w, L"demo@orvo.example", L"guess", L"en"); });
  EXPECT_EQ(orvo::devmgr::ReadAccountReply(refused, API_SIGN_IN).outcome, AccountReply::Outcome::Refused);

  const CString email(orvo::platform::NarrowToWide(account.email));
  const CString password(orvo::platform::NarrowToWide(account.password));
  const AccountReply signedIn =
      orvo::devmgr::ReadAccountReply(Ask([&](HWND w) { SendSignInRequest(w, email, password, L"en"); }), API_SIGN_IN);
  ASSERT_EQ(signedIn.outcome, AccountReply::Outcome::Ok);

  const std::string list = Ask([&](HWND w) { SendDeviceLookupRequest(w, signedIn.sessionId, L"en"); });
  DeviceRecord* devices = nullptr;
  ASSERT_EQ(ParseDeviceList(list, &devices), 0);
  ASSERT_EQ(CountDevices(&devices), 2);
  EXPECT_EQ(DeviceAt(&devices, 0)->Port, L"40001");
  EXPECT_EQ(DeviceAt(&devices, 0)->MacAddress, L"020000000001");
  EXPECT_EQ(DeviceAt(&devices, 0)->UseStreamingServer, L"false");
  EXPECT_EQ(DeviceAt(&devices, 1)->Port, L"40002");
  EXPECT_EQ(DeviceAt(&devices, 1)->UseStreamingServer, L"true");
  // Every other device can be steered, so the demo shows camera control on
  // and off.
  EXPECT_EQ(DeviceAt(&devices, 0)->PanTiltSupport, L"true");
  EXPECT_EQ(DeviceAt(&devices, 0)->ZoomSupport, L"true");
  EXPECT_EQ(DeviceAt(&devices, 1)->PanTiltSupport, L"false");
  EXPECT_EQ(DeviceAt(&devices, 1)->ZoomSupport, L"false");
  ClearDeviceList(&devices);

  const std::string out = Ask([&](HWND w) { SendSignOutRequest(w, signedIn.sessionId, L"en"); });
  EXPECT_EQ(orvo::devmgr::ReadAccountReply(out, API_SIGN_OUT).outcome, AccountReply::Outcome::Ok);
  // The session has ended: its lookup is no longer answered.
  EXPECT_EQ(Ask([&](HWND w) { SendDeviceLookupRequest(w, signedIn.sessionId, L"en"); }), "");
  orvo::devmgr::SetAccountService(L"");
  orvo::net::SetCaBundle("");
}
