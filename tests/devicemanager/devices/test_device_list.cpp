// The device list: reading lookup replies, pages, the reachability probe,
// the merge with a fresh lookup and the start of the player.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <json/reader.h>

#include "devicemanager/account/parsers/api_reply.h"
#include "devicemanager/account/parsers/device_list_reply.h"
#include "devicemanager/devices/device_pages.h"
#include "devicemanager/devices/device_probe.h"
#include "devicemanager/programs/player_launch.h"
#include "peers/fake_account_service.h"
#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "rigs/test_window.h"
#include "tests/devicemanager/loopback_listener.h"
#include "tests/support/program_folder.h"

using orvo::test::FakeAccountService;

namespace {

// A device list freed at the end of the test.
struct DeviceList {
  // cell() hands out the address of the head, which every list function here takes, so an append
  // can set the head of an empty list.
  DeviceRecord* head = nullptr;
  ~DeviceList() { ClearDeviceList(&head); }
  DeviceRecord** cell() { return &head; }
};

using Listener = orvo::test::LoopbackListener;
// Gives a port that refuses connections, for the probe to report as off.
int ClosedPort() { return orvo::test::ClosedLoopbackPort(); }

}  // namespace

TEST(DeviceListReply, MapsEveryEntryMember) {
  DeviceList list;
  const std::string reply =
      "{\"camera_list\":[{\"name\":\"\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC\",\"mac\":\"00AA\",\"connect_to\":\"stserver\","
      "\"address\":\"10.1.1.1\",\"port\":80,\"id\":\"admin\",\"pw\":\"secret\",\"pan_tilt\":\"Y\",\"zoom\":\"y\"},"
      "{\"mac\":\"00BB\",\"connect_to\":\"device\",\"pan_tilt\":\"Y\",\"zoom\":\"Y\"}]}";
  // 0 means success, and both entries become records in reply order.
  ASSERT_EQ(ParseDeviceList(reply, list.cell()), 0);
  ASSERT_EQ(CountDevices(list.cell()), 2);
  const DeviceRecord& a = *DeviceAt(list.cell(), 0);
  EXPECT_EQ(a.Name, L"\uCE74\uBA54\uB77C");
  EXPECT_EQ(a.Url, L"10.1.1.1");
  EXPECT_EQ(a.Port, L"80");
  // The reply has no RTSP port, so 554 is stored. The video format, resolution and device type
  // checked below are not in the reply either.
  EXPECT_EQ(a.RtspPort, L"554");
  EXPECT_EQ(a.UserId, L"admin");
  EXPECT_EQ(a.Password, L"secret");
  EXPECT_EQ(a.VideoFormat, L"H264");
  EXPECT_EQ(a.DefaultResolution, L"Secondary");
  EXPECT_EQ(a.DeviceType, L"05");
  // The streaming server texts repeat the entry's address and port.
  EXPECT_EQ(a.StreamingServerIP, L"10.1.1.1");
  EXPECT_EQ(a.StreamingServerPort, L"80");
  EXPECT_EQ(a.PanTiltSupport, L"true");
  EXPECT_EQ(a.ZoomSupport, L"false");  // "y" is not "Y"
  EXPECT_EQ(a.FocusSupport, L"false");
  EXPECT_EQ(a.PresetNo, L"0");
  EXPECT_EQ(a.MacAddress, L"00AA");
  EXPECT_EQ(a.UseStreamingServer, L"true");
  EXPECT_EQ(a.RelayEnabled, L"true");
  const DeviceRecord& b = *DeviceAt(list.cell(), 1);
  // An entry without a name is stored under "0".
  EXPECT_EQ(b.Name, L"0");
  EXPECT_EQ(b.Port, L"");  // no "port": 0, stored empty
  EXPECT_EQ(b.FocusSupport, L"true");
  EXPECT_EQ(b.PresetNo, L"10");
  // connect_to "device" gives "false", where "stserver" gave "true" for the first entry.
  EXPECT_EQ(b.UseStreamingServer, L"false");
}

TEST(DeviceListReply, RefusesOrSkipsWhatItCannotRead) {
  std::vector<std::wstring> lines;
  orvo::platform::SetDebugOutputSink([&](const std::wstring& l) { lines.push_back(l); });
  orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevel::kDebug);
  struct Case {
    const char* reply;
    int result;
    int devices;
  };
  // Top-level failures return -1 and keep nothing: text that is not JSON, an array, or a
  // camera_list that is not an array. A reply without camera_list gives 0 and no devices.
  // Unreadable entries are skipped one by one while the result stays 0. In the last case a number,
  // a string port, a number name and a port of 1e12 are each dropped, leaving only {"name":"ok"}.
  const Case cases[] = {
      {"not json", -1, 0},
      {"[1,2]", -1, 0},
      {"{\"camera_list\":{\"name\":\"x\"}}", -1, 0},
      {"{\"result\":\"ok\"}", 0, 0},
      {"{\"camera_list\":[1,{\"port\":\"80\"},{\"name\":7},{\"port\":1e12},{\"name\":\"ok\"}]}", 0, 1},
  };
  for (const auto& c : cases) {
    DeviceList list;
    EXPECT_EQ(ParseDeviceList(c.reply, list.cell()), c.result) << c.reply;
    EXPECT_EQ(CountDevices(list.cell()), c.devices) << c.reply;
  }
  ASSERT_FALSE(lines.empty());
  // At debug level the first captured line is the failure to parse "not json".
  EXPECT_EQ(lines[0].rfind(L"[Orvo Device Manager] Failed to parse request(", 0), 0u);

  // At level warning both failures are still written: the reply that does
  // not parse and the skipped entry.
  lines.clear();
  // At warning level debug lines are dropped, so only warnings and above are captured.
  orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevel::kWarning);
  for (const char* reply : {"not json", "{\"camera_list\":[1]}"}) {
    DeviceList list;
    ParseDeviceList(reply, list.cell());
  }
  // The level and sink are restored before the ASSERT. Its early return would otherwise leave the
  // sink writing into this test's local vector.
  orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevelFromEnvironment());
  orvo::platform::SetDebugOutputSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(L"[Orvo Device Manager] Failed to parse request(", 0), 0u);
  // "entry 0" is the position of the number 1 inside camera_list.
  EXPECT_EQ(lines[1].rfind(L"[Orvo Device Manager] device entry 0 skipped", 0), 0u);
}

// A long reply is read whole and in order, and a later reply goes behind
// it; each reply looks for the list's end once, not once per entry (a reply
// block holds some 87,000 entries: walking the list for each took minutes,
// on the window thread).
TEST(DeviceListReply, ALongReplyIsAppendedWithOneWalkOfTheList) {
  // Only every 5000th entry and the last are named, which keeps the reply short. The rest are {}
  // and stored under "0".
  constexpr int kEntries = 20000;
  const auto named = [](int i) { return i % 5000 == 0 || i == kEntries - 1; };
  const auto name = [](int i) { return "Camera " + std::to_string(i); };
  const auto wideName = [&](int i) { return CString(orvo::platform::NarrowToWide(name(i))); };
  std::string reply = "{\"camera_list\":[";
  for (int i = 0; i < kEntries; ++i) {
    if (i > 0) reply += ',';
    reply += named(i) ? "{\"name\":\"" + name(i) + "\"}" : "{}";
  }
  reply += "]}";

  DeviceList list;
  // The counter grows by one for each link followed; the difference covers both parses.
  const long walkedBefore = DeviceListLinksWalkedForTesting();
  ASSERT_EQ(ParseDeviceList(reply, list.cell()), 0);
  ASSERT_EQ(ParseDeviceList("{\"camera_list\":[{\"name\":\"later\"}]}", list.cell()), 0);
  // The first parse starts from an empty head and walks nothing. The second walks the 20000 links
  // once to find the end, so 20000 is the whole budget.
  EXPECT_LE(DeviceListLinksWalkedForTesting() - walkedBefore, kEntries);
  ASSERT_EQ(CountDevices(list.cell()), kEntries + 1);
  // Names sampled at their indexes show that the order was kept.
  for (const int i : {0, 5000, 15000, kEntries - 1}) EXPECT_EQ(DeviceAt(list.cell(), i)->Name, wideName(i));
  EXPECT_EQ(DeviceAt(list.cell(), 1)->Name, L"0");  // no name
  EXPECT_EQ(DeviceAt(list.cell(), kEntries)->Name, L"later");
}

TEST(DevicePages, SixteenToAPageAndTenPagesAtMost) {
  struct Case {
    int devices, pages, lastPageRows;
  };
  // At 16 rows a page, 17 devices need 2 pages, the second with 1 row. 170 devices still give only
  // 10 pages, the tenth holding a full 16, so 160 are shown.
  for (const Case c : {Case{0, 1, 0}, Case{16, 1, 16}, Case{17, 2, 1}, Case{170, 10, 16}}) {
    DeviceList list;
    ASSERT_EQ(ParseDeviceList(FakeAccountService::DeviceList(c.devices), list.cell()), 0);
    ASSERT_EQ(CountDevices(list.cell()), c.devices);
    EXPECT_EQ(PageCount(c.devices), c.pages) << c.devices;
    // Pages count from 0, so c.pages - 1 is the last page; 0 devices still give one empty page.
    const auto rows = DevicesOfPage(list.cell(), c.pages - 1);
    EXPECT_EQ(static_cast<int>(rows.size()), c.lastPageRows) << c.devices;
    if (!rows.empty()) {
      // Page p starts at device p * 16.
      EXPECT_EQ(rows[0], DeviceAt(list.cell(), (c.pages - 1) * 16));
    }
  }
  // The values fit n buttons, each the given width plus a 10 gap, centred in 640. For example,
  // (640 - 1*40 + 10) / 2 = 305 and (640 - 10*40 + 10) / 2 = 125.
  EXPECT_EQ(PageButtonsLeft(1, 30, 640), 305);
  EXPECT_EQ(PageButtonsLeft(10, 30, 640), 125);
  EXPECT_EQ(PageButtonsLeft(3, 31, 640), 263);  // (640 - 123 + 10) / 2 = 263.5, truncated
}

TEST(DeviceProbe, AnswersOnForAListenerAndOffForAClosedPort) {
  Listener open;
  const int closed = ClosedPort();
  DeviceList list;
  DeviceTexts t;
  // Every text starts as "x" so each appended record is complete; only the address, port and relay
  // texts vary below.
  for (auto& v : t.values) v = L"x";
  const CString ports[] = {std::to_wstring(open.port).c_str(), std::to_wstring(closed).c_str(), L"0", L"1"};
  const CString relay[] = {L"false", L"false", L"false", L"yes"};
  for (int i = 0; i < 4; ++i) {
    t.values[1] = L"127.0.0.1";
    t.values[2] = ports[i];
    t.values[19] = relay[i];
    AppendDeviceToList(list.cell(), t);
  }
  DeviceAt(list.cell(), 2)->Port = L"";  // no port: probed on 0, "OFF"
  // Row 3 is marked as using the streaming server, so the probe leaves it out.
  DeviceAt(list.cell(), 3)->UseStreamingServer = L"yes";

  orvo::test::TestWindow window;
  // Answers arrive as WM_PROBE_RESULT, with wParam the record and lParam the result. Each is
  // applied to page 0 as the test window handles it.
  window.onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_PROBE_RESULT) ApplyProbeResult(list.cell(), 0, wParam, lParam);
    return 0;
  };
  // The count is of probes started, one for each non-relay row.
  EXPECT_EQ(ProbeVisibleDevices(list.cell(), 0, window.GetSafeHwnd()), 3);  // the relay device is not probed
  // Answers land only while messages are pumped, so the test pumps until all three have arrived.
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return window.Count(WM_PROBE_RESULT) == 3; }));
  EXPECT_EQ(DeviceAt(list.cell(), 0)->ProbeStatus, L"ON");
  EXPECT_EQ(DeviceAt(list.cell(), 1)->ProbeStatus, L"OFF");
  EXPECT_EQ(DeviceAt(list.cell(), 2)->ProbeStatus, L"OFF");
  // The relay row was never probed, so it keeps its empty status.
  EXPECT_EQ(DeviceAt(list.cell(), 3)->ProbeStatus, L"");

  // An answer for a device that is not on the shown page changes nothing.
  DeviceRecord stranger;
  // A record that is not on the page gives -1.
  EXPECT_EQ(ApplyProbeResult(list.cell(), 0, reinterpret_cast<WPARAM>(&stranger), 1), -1);
  // Device 1 is on page 0, not page 1, so this answer is refused and its status stays.
  EXPECT_EQ(ApplyProbeResult(list.cell(), 1, reinterpret_cast<WPARAM>(DeviceAt(list.cell(), 1)), 1), -1);
  EXPECT_EQ(DeviceAt(list.cell(), 1)->ProbeStatus, L"OFF");
}

TEST(DeviceMerge, RefreshesChangedDevicesAndStopsAtAMissingOne) {
  DeviceList current, fresh;
  ParseDeviceList(FakeAccountService::DeviceList(17), current.cell());
  ParseDeviceList(FakeAccountService::DeviceList(17), fresh.cell());
  // Only device 16 differs between the two lookups.
  DeviceAt(fresh.cell(), 16)->Url = L"10.9.9.9";
  DeviceAt(current.cell(), 3)->DeviceType = L"";  // not a player device: skipped

  // Page 2 has one row (device 16); page 1 rows 2 and 3 checked.
  const std::vector<int> chosen = ChosenDeviceIndexes(0, 16, {false, false, true, true}, false);
  EXPECT_EQ(chosen, (std::vector<int>{2, 3}));
  // Equal lists change nothing. Only Camera 3, at index 2, is sent, because index 3 has no device
  // type.
  MergeOutcome same = MergeChosenDevices(current.cell(), fresh.cell(), chosen);
  EXPECT_FALSE(same.listChanged);
  EXPECT_TRUE(same.updatedRows.empty());
  ASSERT_EQ(same.cameras.size(), 1u);
  EXPECT_EQ(same.cameras[0]["Name"].asString(), "Camera 3");

  // Page 1 with everything chosen is device 16 alone. Its fresh address replaces the current one,
  // and row 16 is reported as updated.
  MergeOutcome changed = MergeChosenDevices(current.cell(), fresh.cell(), ChosenDeviceIndexes(1, 1, {}, true));
  EXPECT_EQ(changed.updatedRows, std::vector<int>{16});
  EXPECT_EQ(DeviceAt(current.cell(), 16)->Url, L"10.9.9.9");
  EXPECT_EQ(changed.cameras[0]["URL"].asString(), "10.9.9.9");

  // A chosen device whose MAC the service no longer lists.
  DeviceAt(fresh.cell(), 0)->MacAddress = L"00AA99999999";
  EXPECT_TRUE(MergeChosenDevices(current.cell(), fresh.cell(), {0}).listChanged);
  EXPECT_FALSE(MergeChosenDevices(current.cell(), fresh.cell(), {1}).listChanged);
}

// A device its MAC address cannot tell apart (none, or one two entries
// share, as a camera listed direct and through the relay) is not compared:
// nothing is asked, its record takes no other entry's texts, and the player
// gets this camera.
TEST(DeviceMerge, ADeviceWithoutAMacOfItsOwnGoesAsItIs) {
  struct Case {
    const char* what;
    const wchar_t* firstMac;
    const wchar_t* secondMac;
  };
  // "shared" gives both devices one MAC, while "empty" leaves device 1 without one.
  for (const Case c : {Case{"shared", L"00AA00000001", L"00AA00000001"}, Case{"empty", L"00AA00000001", L""}}) {
    SCOPED_TRACE(c.what);
    DeviceList current, fresh;
    ParseDeviceList(FakeAccountService::DeviceList(2), current.cell());
    ParseDeviceList(FakeAccountService::DeviceList(2), fresh.cell());
    for (DeviceRecord** list : {current.cell(), fresh.cell()}) {
      DeviceAt(list, 0)->MacAddress = c.firstMac;
      DeviceAt(list, 1)->MacAddress = c.secondMac;
    }
    // A copy of the record from before the merge, to show the merge left it as it was.
    const DeviceRecord before = *DeviceAt(current.cell(), 1);
    const MergeOutcome outcome = MergeChosenDevices(current.cell(), fresh.cell(), {1});
    EXPECT_FALSE(outcome.listChanged);
    EXPECT_TRUE(outcome.updatedRows.empty());
    EXPECT_TRUE(DeviceRecordsEqual(*DeviceAt(current.cell(), 1), before));
    ASSERT_EQ(outcome.cameras.size(), 1u);
    // The camera sent carries device 1's own name and address.
    EXPECT_EQ(outcome.cameras[0]["Name"].asString(), "Camera 2");
    EXPECT_EQ(outcome.cameras[0]["URL"].asString(), "10.0.0.2");
  }
}

TEST(DeviceList, RemovesTheChosenDeviceNotTheFirstOfItsName) {
  DeviceList list;
  ParseDeviceList(FakeAccountService::DeviceList(3), list.cell());
  // Device 2 takes the first device's name, so a removal by name would hit index 0.
  DeviceAt(list.cell(), 2)->Name = L"Camera 1";
  DeviceRecord* chosen = DeviceAt(list.cell(), 2);
  // Removal goes by the record's address, not by its name.
  ASSERT_TRUE(RemoveDevice(list.cell(), chosen));
  EXPECT_EQ(CountDevices(list.cell()), 2);
  EXPECT_EQ(DeviceAt(list.cell(), 0)->Name, L"Camera 1");
  // Index 0 keeps its own MAC, so the first "Camera 1" is the one still there.
  EXPECT_EQ(DeviceAt(list.cell(), 0)->MacAddress, L"00AA00000001");
  // Camera 2 moves up to index 1, and a name not in the list gives -1.
  EXPECT_EQ(FindDeviceIndexByName(list.cell(), L"Camera 2"), 1);
  EXPECT_EQ(FindDeviceIndexByName(list.cell(), L"none"), -1);
}

TEST(PlayerLaunch, ThePlayerReadsItsCamerasFromStandardInput) {
  orvo::test::ProgramFolder folder;
  // The script records its argument count and arguments, then copies standard input to a temporary
  // file. It renames that file, so stdin.json appears only once complete.
  folder.WriteFile("OrvoPlayer",
                   "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$#\" \"$@\" > \"$d/argv.txt\"\n"
                   "cat > \"$d/stdin.tmp\"\nmv \"$d/stdin.tmp\" \"$d/stdin.json\"\n");
  // owner_all makes the script executable for its owner.
  std::filesystem::permissions(folder.path() + "/OrvoPlayer", std::filesystem::perms::owner_all);
  DeviceList list;
  ParseDeviceList(FakeAccountService::DeviceList(16), list.cell());
  // Page 0 with everything chosen gives the first 16 devices.
  const Json::Value cameras = CamerasOfChosenDevices(list.cell(), ChosenDeviceIndexes(0, 16, {}, true));
  ASSERT_TRUE(LaunchPlayer(cameras, L"kr", CString(folder.path().c_str()) + L"/"));

  const std::string json = folder.path() + "/stdin.json";
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return std::filesystem::exists(json); }));
  std::ifstream argv(folder.path() + "/argv.txt");
  std::stringstream args;
  args << argv.rdbuf();
  // One argument, "-", is passed, and the cameras come through standard input rather than the
  // command line.
  EXPECT_EQ(args.str(), "1\n-\n");

  std::ifstream in(json);
  std::stringstream written;
  written << in.rdbuf();
  Json::Value root;
  ASSERT_TRUE(Json::Reader().parse(written.str(), root));
  // The count is a bare number, every camera text a JSON string (a reader
  // converting leniently would hide a number written for "Port").
  EXPECT_NE(written.str().find("\"NUM_CAMERAS\" : 16\n"), std::string::npos) << written.str();
  EXPECT_TRUE(root["NUM_CAMERAS"].isUInt() && !root["NUM_CAMERAS"].isString());
  EXPECT_EQ(root["NUM_CAMERAS"].asUInt(), 16u);
  EXPECT_EQ(root["Language"].asString(), "kr");
  ASSERT_EQ(root["Cameras"].size(), 16u);
  // Index 2 is Camera 3, with the fake service's texts for that device.
  const Json::Value& c = root["Cameras"][2];
  const std::pair<const char*, const char*> expected[] = {
      {"Name", "Camera 3"},         {"URL", "10.0.0.3"},
      {"Port", "83"},               {"RtspPort", "554"},
      {"ID", "admin"},              {"Password", "pw3"},
      {"DeviceType", "05"},         {"DefaultResolution", "Secondary"},
      {"StreamingServerIP", "10.0.0.3"}, {"StreamingServerPort", "83"},
      {"AudioSupport", "false"},    {"IOSupport", "false"},
      {"PanTiltSupport", "true"},   {"ZoomSupport", "true"},
      {"FocusSupport", "true"},     {"AuxSupport", "true"},
      {"PresetNo", "10"},           {"PlaybackSupport", "true"},
      {"MacAddress", "00AA00000003"}, {"UseStreamingServer", "false"},
  };
  // Exactly these 20 keys are sent; record fields such as VideoFormat are not.
  EXPECT_EQ(c.size(), std::size(expected));
  for (const auto& [key, value] : expected) {
    EXPECT_TRUE(c[key].isString()) << key;
    EXPECT_EQ(c[key].asString(), value) << key;
  }
  // In the raw text the port is quoted, so it was written as a string.
  EXPECT_NE(written.str().find("\"Port\" : \"83\""), std::string::npos);

  // No player devices: "NUM_CAMERAS" 0 and a null "Cameras".
  Json::Value none;
  // A null camera list still builds a JSON object that parses.
  ASSERT_TRUE(Json::Reader().parse(BuildPlayerCommandLine(none, L"en"), root));
  EXPECT_EQ(root["NUM_CAMERAS"].asUInt(), 0u);
  EXPECT_TRUE(root["Cameras"].isNull());

  // A program folder without the player: false, and the program goes on.
  orvo::test::ProgramFolder empty;
  // A folder without the player gives false rather than ending the program.
  EXPECT_FALSE(LaunchPlayer(cameras, L"kr", CString(empty.path().c_str()) + L"/"));
}
