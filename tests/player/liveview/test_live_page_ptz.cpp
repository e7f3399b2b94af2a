// The live page's camera control against the camera and relay fakes: each
// move, zoom, focus, preset and auxiliary-output command as the camera or
// the relay server receives it, the output names menu, and the requests
// that are refused before anything is sent.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <json/json.h>

#include "peers/fake_relay_server.h"
#include "peers/ptz_cgi.h"
#include "platform/base/debug_output.h"
#include "platform/ui/menu.h"
#include "player/core/parsers/relay_message.h"
#include "rigs/live_page_rig.h"
#include "tests/support/menu_chooser.h"

namespace {

using namespace orvo::test;

constexpr char kMac[] = "02:00:00:00:00:07";

// A live page whose first (selected) cell holds a camera that the camera
// fake or, through the relay fake, the relay server answers for.
struct PtzPage {
  CameraRecord record;  // outlives the page, whose cell points to it
  FakeHttpCamera camera;
  FakeRelayServer relay;
  LivePageRig rig;

  explicit PtzPage(bool throughRelay, const std::string& namesReply = AuxNamesReply({"Light", "", "Wiper"})) {
    record.Url = L"127.0.0.1";
    record.Port = CString(std::to_wstring(camera.port()));
    record.UserId = L"admin";
    record.Password = L"s3cret";
    record.MacAddress = CString(kMac);
    record.StreamingServerIP = L"127.0.0.1";
    record.StreamingServerPort = CString(std::to_wstring(relay.port()));
    record.UseStreamingServer = throughRelay ? L"yes" : L"no";
    record.RelayEnabled = L"true";
    ServePtzCgi(camera, namesReply);
    relay.ServeCameraControl(namesReply);
    rig.Open();
    rig.cell(0).m_pRecord = &record;
    rig.page->SpeedSlider().SetPos(37);
  }
  ~PtzPage() { InstallDefaultMenuChooser(); }

  // The target of the camera's next request after `id` was pressed.
  std::string DirectTargetOf(UINT id) {
    const std::size_t before = camera.Requests().size();
    rig.Click(id);
    // Pumped: a menu's choice arrives as a posted command.
    if (!PumpUntil([&] { return camera.Requests().size() > before; })) return "(none)";
    return camera.Requests()[before].target;
  }
  // The relay server's next message after `id` was pressed, its body parsed.
  Json::Value RelayBodyOf(UINT id, WORD* command = nullptr) {
    const std::size_t before = relay.Messages().size();
    rig.Click(id);
    if (!PumpUntil([&] { return relay.Messages().size() > before; })) return Json::Value("(none)");
    const RelayMessageSeen message = relay.Messages()[before];
    if (command) *command = message.command;
    Json::Value body;
    Json::Reader().parse(message.body, body);
    return body;
  }
};

struct ButtonCase {
  UINT id;
  const char* query;
  const char* word;
};
constexpr ButtonCase kButtons[] = {
    {IDC_TILT_UP, "move=up&movetime=37", "Up"},          {IDC_TILT_DOWN, "move=down&movetime=37", "Down"},
    {IDC_PAN_LEFT, "move=left&movetime=37", "Left"},     {IDC_PAN_RIGHT, "move=right&movetime=37", "Right"},
    {IDC_ZOOM_IN, "zoom=in&movetime=37", "Zoom_In"},     {IDC_ZOOM_OUT, "zoom=out&movetime=37", "Zoom_Out"},
    {IDC_FOCUS_NEAR, "focus=near&movetime=37", "Focus_Near"}, {IDC_FOCUS_FAR, "focus=far&movetime=37", "Focus_Far"},
};

TEST(LivePagePtz, EachButtonReachesTheCameraDirectlyWithTheSliderSpeed) {
  PtzPage page(false);
  for (const ButtonCase& button : kButtons)
    EXPECT_EQ(page.DirectTargetOf(button.id), std::string("/cgi-bin/ptz.cgi?camera=1&") + button.query) << button.id;
  EXPECT_TRUE(page.relay.Messages().empty());
}

TEST(LivePagePtz, EachButtonReachesTheRelayAsAJsonPtzRequest) {
  PtzPage page(true);
  for (const ButtonCase& button : kButtons) {
    WORD command = 0;
    const Json::Value body = page.RelayBodyOf(button.id, &command);
    EXPECT_EQ(command, RELAY_CMD_PTZ) << button.id;
    EXPECT_EQ(body["CMD"].asString(), button.word);
    ASSERT_TRUE(body["MOVETIME"].isInt()) << "a number, not a text";
    EXPECT_EQ(body["MOVETIME"].asInt(), 37);
    EXPECT_EQ(body["APP"].asString(), "orvocms");
    EXPECT_EQ(body["CAMID"].asString(), kMac);
    EXPECT_EQ(body["ID"].asString(), "admin");
    EXPECT_EQ(body["PW"].asString(), "s3cret");
  }
  EXPECT_TRUE(page.camera.Requests().empty());
  // A relay server that takes no JSON gets the camera's command URL as it
  // stands, without framing.
  page.record.RelayEnabled = L"false";
  const std::size_t before = page.relay.Messages().size();
  page.rig.Click(IDC_ZOOM_IN);
  ASSERT_TRUE(page.relay.WaitForMessages(before + 1));
  EXPECT_FALSE(page.relay.Messages()[before].magicOk);
  EXPECT_EQ(page.relay.Messages()[before].body, "http://127.0.0.1:" + std::to_string(page.camera.port()) +
                                                    "/cgi-bin/ptz.cgi?camera=1&zoom=in&movetime=37");
}

// The preset buttons open popups 5 and 6 under the button; each item sends
// its preset.
TEST(LivePagePtz, PresetMenusSetAndGoToPresetsOneToTen) {
  for (const bool relay : {false, true}) {
    PtzPage page(relay);
    std::vector<orvo::ui::MenuChoice> menus;
    UINT answer = 0;
    orvo::ui::SetMenuChooser([&](const orvo::ui::MenuChoice& choice) {
      menus.push_back(choice);
      return answer;
    });
    const CRect button = [&] {
      CRect r;
      page.rig.page->Button(IDC_PRESET_GO)->GetWindowRect(&r);
      return r;
    }();
    for (const bool go : {false, true}) {
      for (int n = 1; n <= 10; ++n) {
        answer = (go ? ID_PRESET_GO_FIRST : ID_PRESET_SET_FIRST) + n - 1;
        const UINT id = go ? IDC_PRESET_GO : IDC_PRESET_SET;
        const std::string what = std::string(go ? "goto" : "set") + " " + std::to_string(n);
        if (relay) {
          const Json::Value body = page.RelayBodyOf(id);
          EXPECT_EQ(body["CMD"].asString(), (go ? "Preset_Go" : "Preset_Set") + std::to_string(n)) << what;
          EXPECT_EQ(body["MOVETIME"].asInt(), 37) << what;
        } else {
          EXPECT_EQ(page.DirectTargetOf(id),
                    "/cgi-bin/ptz.cgi?camera=1&presetn=" + std::to_string(n) + (go ? "&preset=goto" : "&preset=set"))
              << what;
        }
      }
    }
    ASSERT_EQ(menus.size(), 20u);
    const auto& goMenu = menus.back();
    ASSERT_EQ(goMenu.items.size(), 10u);
    EXPECT_EQ(goMenu.items[9].id, ID_PRESET_GO_FIRST + 9);
    EXPECT_EQ(goMenu.items[9].text, L"10");
    EXPECT_EQ(menus.front().items[0].id, ID_PRESET_SET_FIRST);
    EXPECT_EQ(goMenu.screenPoint.x, button.left);
    EXPECT_EQ(goMenu.screenPoint.y, button.bottom);
    EXPECT_EQ(goMenu.owner, page.rig.page->GetSafeHwnd());
  }
}

// The names reply becomes a menu of the named outputs; the chosen one is
// switched.
TEST(LivePagePtz, OutputNamesBecomeAMenuAndTheChosenOutputIsSent) {
  for (const bool relay : {false, true}) {
    PtzPage page(relay);
    std::vector<orvo::ui::MenuChoice> menus;
    orvo::ui::SetMenuChooser([&](const orvo::ui::MenuChoice& choice) {
      menus.push_back(choice);
      return ID_AUX_OUTPUT_FIRST + 2;  // "Wiper"
    });
    page.rig.Click(IDC_AUX_OUTPUT);
    ASSERT_TRUE(PumpUntil([&] { return relay ? page.relay.Messages().size() >= 2 : page.camera.Requests().size() >= 2; }))
        << relay;
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].items[0].text, L"Light");
    EXPECT_EQ(menus[0].items[0].id, ID_AUX_OUTPUT_FIRST);
    EXPECT_EQ(menus[0].items[1].text, L"Wiper");
    EXPECT_EQ(menus[0].items[1].id, ID_AUX_OUTPUT_FIRST + 2);
    if (relay) {
      const auto messages = page.relay.Messages();
      Json::Value names, output;
      Json::Reader().parse(messages[0].body, names);
      Json::Reader().parse(messages[1].body, output);
      EXPECT_EQ(messages[0].command, RELAY_CMD_CAMERA_CGI);
      EXPECT_EQ(names["URL"].asString(), "/user/ptz.cgi?method=inform");
      EXPECT_EQ(names["CAMID"].asString(), kMac);
      EXPECT_EQ(names["APP"].asString(), "orvocms");
      EXPECT_EQ(messages[1].command, RELAY_CMD_CAMERA_CGI);
      EXPECT_EQ(output["URL"].asString(), "/user/ptz.cgi?aux=3");
      EXPECT_EQ(output["PW"].asString(), "s3cret");
    } else {
      const auto requests = page.camera.Requests();
      EXPECT_EQ(requests[0].target, "/cgi-bin/ptz.cgi?method=inform&camera=1");
      EXPECT_EQ(requests[1].target, "/cgi-bin/ptz.cgi?camera=1&aux=3");
    }
  }
}

// No menu for a camera without pan/tilt/zoom or one that cannot be reached.
TEST(LivePagePtz, NoOutputMenuWhenTheCameraSaysPtzDisabledOrFails) {
  int menus = 0;
  // Request workers write lines too, from their own threads.
  std::mutex linesLock;
  std::vector<std::wstring> lines;
  orvo::platform::SetDebugOutputSink([&](const std::wstring& line) {
    std::lock_guard<std::mutex> lock(linesLock);
    lines.push_back(line);
  });
  {
    PtzPage page(false, "status=1\nptz disabled\naux_name_1=\"Light\"\n");
    orvo::ui::SetMenuChooser([&](const orvo::ui::MenuChoice&) { return ++menus, 0u; });
    page.rig.Click(IDC_AUX_OUTPUT);
    ASSERT_TRUE(page.camera.WaitForRequests(1));
    page.camera.Answer("/cgi-bin/ptz.cgi?method=inform&camera=1", HttpAnswer::Status(500));
    page.rig.Click(IDC_AUX_OUTPUT);
    const auto said = [&] {
      std::lock_guard<std::mutex> lock(linesLock);
      for (const auto& line : lines) {
        if (line.find(L"did not answer") != std::wstring::npos) return true;
      }
      return false;
    };
    ASSERT_TRUE(PumpUntil(said));
    // The first reply was handled before the second request was made.
    ASSERT_TRUE(page.camera.WaitForRequests(2));
  }
  orvo::platform::SetDebugOutputSink(nullptr);
  EXPECT_EQ(menus, 0);
}

// Unusable camera addresses and messages that would not fit are refused
// before anything is sent, and the refusal never shows the password.
TEST(LivePagePtz, RequestsThatCannotBeBuiltWholeAreNotSent) {
  struct Case {
    const wchar_t* url;
    const wchar_t* port;
    bool relay;
    int passwordLength;
  };
  const std::wstring longHost(250, L'a');
  const Case cases[] = {
      {L"127.0.0.1/evil?x=", nullptr, false, 6},  // a host that would change the path
      {L"127.0.0.1", L"0", false, 6},              // ports out of range
      {L"127.0.0.1", L"65536", false, 6},
      {L"127.0.0.1", L"80 ", false, 6},
      {longHost.c_str(), nullptr, false, 6},      // the URL would be cut at 256 characters
      {L"127.0.0.1", nullptr, true, 2000},        // the relay message would be cut at 2048 bytes
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> lines;
    orvo::platform::SetDebugOutputSink([&](const std::wstring& line) { lines.push_back(line); });
    {
      PtzPage page(c.relay);
      page.record.Url = c.url;
      if (c.port) page.record.Port = c.port;
      page.record.Password = CString(std::wstring(static_cast<size_t>(c.passwordLength), L'p'));
      page.rig.Click(IDC_TILT_UP);
      EXPECT_EQ(lines.size(), 1u) << c.url;
      EXPECT_TRUE(page.camera.Requests().empty());
      EXPECT_TRUE(page.relay.Messages().empty());
      // A usable request afterwards still goes out: the refusal was the
      // request's, not the page's.
      page.record.Url = L"127.0.0.1";
      page.record.Port = CString(std::to_wstring(page.camera.port()));
      page.record.Password = L"s3cret";
      if (c.relay)
        EXPECT_EQ(page.RelayBodyOf(IDC_TILT_UP)["CMD"].asString(), "Up");
      else
        EXPECT_EQ(page.DirectTargetOf(IDC_TILT_UP), "/cgi-bin/ptz.cgi?camera=1&move=up&movetime=37");
    }
    orvo::platform::SetDebugOutputSink(nullptr);
    for (const std::wstring& line : lines) EXPECT_EQ(line.find(L"ppp"), std::wstring::npos);
  }
}

}  // namespace
