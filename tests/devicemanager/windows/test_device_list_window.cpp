// The device list window: pages of 16, the probe's answers in the records,
// viewing the checked cameras, the search tool's report filling the open
// device form, and closing: the players close, the operator is signed out,
// and a lookup that answers meanwhile starts nothing.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <json/reader.h>

#include "devicemanager/account/api_request.h"
#include "devicemanager/programs/parsers/search_tool_report.h"
#include "devicemanager/resources/resource.h"
#include "devicemanager/windows/orvo_device_manager_dlg.h"
#include "devicemanager/windows/register_device_dlg.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/controls/edit_control.h"
#include "rigs/test_window.h"
#include "tests/devicemanager/loopback_listener.h"
#include "tests/devicemanager/screens_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb_display.h"

using orvo::test::FakeAccountService;
using orvo::test::FakeHttpCamera;
using orvo::test::HttpAnswer;
using orvo::test::HttpExchange;
using orvo::test::LoopbackDeviceList;
using orvo::test::PeerConnection;
using orvo::test::PumpUntil;

namespace {

using Listener = orvo::test::LoopbackListener;
int ClosedPort() { return orvo::test::ClosedLoopbackPort(); }

// An answer of the account service that the fake holds until the test lets
// it go. The state is shared with the fake's handler, which may still run
// when the holder is gone.
class HeldAnswer {
 public:
  HeldAnswer(FakeHttpCamera& server, const std::string& path, HttpAnswer answer) : state_(std::make_shared<State>()) {
    server.Serve(path, [state = state_, &server, answer](const HttpExchange&, PeerConnection& connection) {
      {
        std::unique_lock<std::mutex> lock(state->mutex);
        while (!state->released && !connection.Stopping()) state->cv.wait_for(lock, std::chrono::milliseconds(50));
      }
      server.SendAnswer(answer, connection);
    });
  }
  ~HeldAnswer() { Release(); }
  void Release() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->released = true;
    state_->cv.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
  };
  std::shared_ptr<State> state_;
};

// The window, counting the device lookup results it was handed and telling
// whether it ended. `PostMark` posts a message of no meaning to it; when
// `marks` counts it, what was posted before it was handled.
class LookupCountingWindow : public COrvoDeviceManagerDlg {
 public:
  using COrvoDeviceManagerDlg::COrvoDeviceManagerDlg;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMark) return ++marks;
    const LRESULT result = COrvoDeviceManagerDlg::WindowProc(message, wParam, lParam);
    if (message == WM_API_RESULT && lParam == API_DEVICE_LOOKUP) ++lookupResults;
    return result;
  }
  void PostMark() { PostMessage(kMark); }
  void EndDialog(int result) override {
    ended = true;
    COrvoDeviceManagerDlg::EndDialog(result);
  }

  static constexpr UINT kMark = WM_USER + 900;
  int lookupResults = 0;
  int marks = 0;
  bool ended = false;
};

class DeviceListWindow : public ::testing::Test, public orvo::test::ScreensFixture {
 protected:
  DeviceListWindow() { app.m_strSessionId = L"session-7"; }

  // The window opened on a lookup reply.
  template <typename Window = COrvoDeviceManagerDlg>
  std::unique_ptr<Window> Open(const std::string& reply) {
    auto window = std::make_unique<Window>(app.m_strSettingsPath, app.m_strProgramFolder);
    EXPECT_EQ(window->LoadDeviceList(CString(orvo::platform::NarrowToWide(reply))), 0);
    EXPECT_TRUE(window->Create(IDD_DEVICE_LIST));
    return window;
  }

  // A stand-in player in the program folder that keeps what it reads, one
  // file per start; `PlayerStarts` lists those files in start order.
  void InstallStandInPlayer() {
    std::filesystem::create_directory(Starts());
    program.WriteFile("OrvoPlayer",
                      "#!/bin/sh\nd='" + Starts() + "'\ncat > \"$d/.$$\" && mv \"$d/.$$\" \"$d/$(date +%s%N)\"\n");
    std::filesystem::permissions(program.path() + "/OrvoPlayer", std::filesystem::perms::owner_all);
  }
  std::vector<std::string> PlayerStarts() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Starts())) {
      if (entry.path().filename().string()[0] != '.') files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // The camera set a start handed the stand-in player.
  static Json::Value PlayerStart(const std::string& start) {
    Json::Value root;
    std::ifstream in(start);
    EXPECT_TRUE(Json::Reader().parse(in, root));
    return root;
  }
  // The names of its cameras, in order.
  static std::vector<std::string> PlayerCameraNames(const std::string& start) {
    const Json::Value root = PlayerStart(start);
    std::vector<std::string> names;
    for (const Json::Value& camera : root["Cameras"]) names.push_back(camera["Name"].asString());
    return names;
  }
  Json::Value LastPlayerStart() { return PlayerStart(PlayerStarts().back()); }
  std::vector<std::string> LastPlayerCameraNames() { return PlayerCameraNames(PlayerStarts().back()); }

  static int ShownPageButtons(COrvoDeviceManagerDlg& window) {
    int shown = 0;
    for (int i = 0; i < 10; ++i) shown += window.PageButton(i).IsWindowVisible() ? 1 : 0;
    return shown;
  }

  static void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // A click on the header of column 0.
  static void ClickHeader(CCheckListCtrl& list) {
    NMHEADER click{};
    click.hdr.code = HDN_ITEMCLICK;
    click.iItem = 0;
    orvo::ui::NotifyParent(list.GetHeaderCtrl()->GetSafeHwnd(), &click.hdr);
  }

 private:
  std::string Starts() { return program.path() + "/starts"; }
};

TEST_F(DeviceListWindow, ShowsSixteenDevicesAPageAndAtMostTenPages) {
  struct Case {
    int devices;
    int pages;
    int lastPageRows;
    const wchar_t* lastShown;
  };
  const int closed = ClosedPort();
  for (const Case c : {Case{17, 2, 1, L"Camera 17"}, Case{170, 10, 16, L"Camera 160"}}) {
    SCOPED_TRACE(c.devices);
    auto window = Open(LoopbackDeviceList(c.devices, closed));
    CCheckListCtrl& list = window->List();
    EXPECT_EQ(ShownPageButtons(*window), c.pages);
    EXPECT_EQ(list.GetItemCount(), 16);
    EXPECT_EQ(list.GetItemText(0, 1), L"Camera 1");
    list.SetCheck(0, TRUE);
    if (c.devices == 17) SavePicture(*window, "device_list");
    Click(*window, IDC_PAGE_FIRST + c.pages - 1);
    EXPECT_EQ(window->Page(), c.pages - 1);
    EXPECT_EQ(list.GetItemCount(), c.lastPageRows);
    EXPECT_EQ(list.GetItemText(c.lastPageRows - 1, 1), c.lastShown);
    // Back to the first page: the list was filled again, unchecked.
    Click(*window, IDC_PAGE_FIRST);
    EXPECT_FALSE(list.GetCheck(0));
    window->DestroyWindow();
  }
}

TEST_F(DeviceListWindow, TheHeaderCheckBoxFollowsAndSetsTheRows) {
  auto window = Open(LoopbackDeviceList(2, ClosedPort()));
  CCheckListCtrl& list = window->List();
  EXPECT_EQ(list.HeaderImage(), HEADER_IMAGE_UNCHECKED);
  list.SetCheck(0, TRUE);
  EXPECT_EQ(list.HeaderImage(), HEADER_IMAGE_UNCHECKED);
  list.SetCheck(1, TRUE);
  EXPECT_EQ(list.HeaderImage(), HEADER_IMAGE_CHECKED);
  list.SetCheck(0, FALSE);
  EXPECT_EQ(list.HeaderImage(), HEADER_IMAGE_UNCHECKED);
  ClickHeader(list);
  EXPECT_TRUE(list.GetCheck(0) && list.GetCheck(1));
  ClickHeader(list);
  EXPECT_FALSE(list.GetCheck(0) || list.GetCheck(1));
  window->DestroyWindow();
  // An empty list: the header shows checked and no row changes. Setting the
  // header up again changes nothing.
  auto empty = Open("{\"camera_list\":[]}");
  EXPECT_EQ(empty->List().InitHeaderCheckBox(), 1);
  ClickHeader(empty->List());
  EXPECT_EQ(empty->List().HeaderImage(), HEADER_IMAGE_CHECKED);
  empty->DestroyWindow();
}

TEST_F(DeviceListWindow, TheProbesAnswersGoIntoTheRecords) {
  Listener open;
  const int closed = ClosedPort();
  const std::string reply =
      "{\"camera_list\":["
      "{\"name\":\"Up\",\"mac\":\"01\",\"connect_to\":\"device\",\"address\":\"127.0.0.1\",\"port\":" +
      std::to_string(open.port) +
      "},{\"name\":\"Down\",\"mac\":\"02\",\"connect_to\":\"device\",\"address\":\"127.0.0.1\",\"port\":" +
      std::to_string(closed) +
      "},{\"name\":\"Relayed\",\"mac\":\"03\",\"connect_to\":\"stserver\",\"address\":\"127.0.0.1\",\"port\":" +
      std::to_string(open.port) + "}]}";
  auto window = Open(reply);
  DeviceRecord** devices = window->Devices();
  ASSERT_TRUE(PumpUntil(
      [&] { return !DeviceAt(devices, 0)->ProbeStatus.IsEmpty() && !DeviceAt(devices, 1)->ProbeStatus.IsEmpty(); }));
  EXPECT_EQ(DeviceAt(devices, 0)->ProbeStatus, L"ON");
  EXPECT_EQ(DeviceAt(devices, 1)->ProbeStatus, L"OFF");
  // Reached through the streaming server: never probed.
  EXPECT_EQ(DeviceAt(devices, 2)->ProbeStatus, L"");
  window->DestroyWindow();
}

TEST_F(DeviceListWindow, ViewSelectedStartsThePlayerWithTheCheckedCameras) {
  InstallStandInPlayer();
  const int closed = ClosedPort();
  service.Answer("/en/device/lookup/session-7", HttpAnswer::Ok(LoopbackDeviceList(3, closed)));
  auto window = Open(LoopbackDeviceList(3, closed));
  window->List().SetCheck(0, TRUE);
  window->List().SetCheck(2, TRUE);
  Click(*window, IDC_VIEW_SELECTED);
  ASSERT_NE(window->Loading(), nullptr);
  EXPECT_EQ(window->Loading()->Text(), L"Loading info...");
  ASSERT_TRUE(PumpUntil([&] { return PlayerStarts().size() == 1; }));
  Json::Value root = LastPlayerStart();
  EXPECT_EQ(root["NUM_CAMERAS"].asInt(), 2);
  EXPECT_EQ(root["Cameras"][0]["Name"].asString(), "Camera 1");
  EXPECT_EQ(root["Cameras"][1]["Name"].asString(), "Camera 3");
  EXPECT_EQ(root["Cameras"][1]["Password"].asString(), "pw3");
  EXPECT_EQ(root["Language"].asString(), "en");
  EXPECT_EQ(window->Loading(), nullptr);

  // The service no longer knows a checked camera: the operator is asked,
  // and without a yes nothing starts. The next view with the service
  // agreeing again is then the second start.
  service.Answer("/en/device/lookup/session-7", HttpAnswer::Ok(LoopbackDeviceList(1, closed)));
  {
    orvo::test::MessageBoxRecorder no(IDNO);
    Click(*window, IDC_VIEW_SELECTED);
    ASSERT_TRUE(PumpUntil([&] { return !no.calls().empty(); }));
    EXPECT_EQ(no.calls()[0].type & 0x0F, static_cast<UINT>(MB_YESNO));
  }
  EXPECT_EQ(CountDevices(window->Devices()), 3);
  service.Answer("/en/device/lookup/session-7", HttpAnswer::Ok(LoopbackDeviceList(3, closed)));
  Click(*window, IDC_VIEW_SELECTED);
  ASSERT_TRUE(PumpUntil([&] { return PlayerStarts().size() >= 2 && window->Loading() == nullptr; }));
  std::ifstream second(PlayerStarts()[1]);
  ASSERT_TRUE(Json::Reader().parse(second, root));
  EXPECT_EQ(root["NUM_CAMERAS"].asInt(), 2);
  window->DestroyWindow();
}

// The lookup answers long after the press and the window stays usable: a
// page turned meanwhile changes neither the cameras the player gets nor,
// through a renamed device, the rows of the page now shown.
TEST_F(DeviceListWindow, APageTurnedWhileTheLookupRunsStartsTheCamerasChosenBefore) {
  InstallStandInPlayer();
  const int closed = ClosedPort();
  std::string renamed = LoopbackDeviceList(20, closed);
  renamed.replace(renamed.find("\"Camera 1\""), 10, "\"Camera 1b\"");
  struct Case {
    int button;
    std::vector<int> checkedRows;
    std::vector<std::string> cameras;
  };
  std::vector<std::string> firstPage{"Camera 1b"};
  for (int i = 2; i <= 16; ++i) firstPage.push_back("Camera " + std::to_string(i));
  for (const Case& c :
       {Case{IDC_VIEW_ALL, {}, firstPage}, Case{IDC_VIEW_SELECTED, {0, 2}, {"Camera 1b", "Camera 3"}}}) {
    SCOPED_TRACE(c.button == IDC_VIEW_ALL ? "view all" : "view selected");
    const size_t startsBefore = PlayerStarts().size();
    HeldAnswer lookup(service.server(), "/en/device/lookup/session-7", HttpAnswer::Ok(renamed));
    auto window = Open(LoopbackDeviceList(20, closed));
    for (const int row : c.checkedRows) window->List().SetCheck(row, TRUE);
    Click(*window, c.button);
    ASSERT_NE(window->Loading(), nullptr);
    Click(*window, IDC_PAGE_FIRST + 1);
    ASSERT_EQ(window->Page(), 1);
    lookup.Release();
    ASSERT_TRUE(PumpUntil([&] { return PlayerStarts().size() == startsBefore + 1; }));
    EXPECT_EQ(LastPlayerCameraNames(), c.cameras);
    EXPECT_EQ(LastPlayerStart()["NUM_CAMERAS"].asUInt(), c.cameras.size());
    EXPECT_EQ(DeviceAt(window->Devices(), 0)->Name, L"Camera 1b");
    EXPECT_EQ(window->List().GetItemText(0, 1), L"Camera 17");
    window->DestroyWindow();
  }
}

// A second view asked before the first one's answer keeps its own
// cameras: each answer, in whichever order they come, starts its view's.
TEST_F(DeviceListWindow, TwoViewsAskedBeforeTheFirstAnswerEachStartTheirOwnCameras) {
  InstallStandInPlayer();
  const std::string list = LoopbackDeviceList(20, ClosedPort());
  HeldAnswer lookups(service.server(), "/en/device/lookup/session-7", HttpAnswer::Ok(list));
  auto window = Open(list);
  Click(*window, IDC_VIEW_ALL);
  Click(*window, IDC_PAGE_FIRST + 1);
  Click(*window, IDC_VIEW_ALL);
  ASSERT_TRUE(service.server().WaitForRequests(2));
  lookups.Release();
  ASSERT_TRUE(PumpUntil([&] { return PlayerStarts().size() == 2; }));
  std::vector<std::vector<std::string>> started;
  for (const std::string& start : PlayerStarts()) started.push_back(PlayerCameraNames(start));
  // The answers may come in either order.
  std::sort(started.begin(), started.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::vector<std::string> firstPage, secondPage;
  for (int i = 1; i <= 20; ++i) (i <= 16 ? firstPage : secondPage).push_back("Camera " + std::to_string(i));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{firstPage, secondPage}));
  window->DestroyWindow();
}

// A device deleted while a view's lookup runs leaves the view's other
// chosen devices to start.
TEST_F(DeviceListWindow, ADeletionWhileTheLookupRunsKeepsTheOtherChosenDevices) {
  InstallStandInPlayer();
  const std::string list = LoopbackDeviceList(3, ClosedPort());
  HeldAnswer lookup(service.server(), "/en/device/lookup/session-7", HttpAnswer::Ok(list));
  auto window = Open(list);
  window->List().SetCheck(0, TRUE);
  window->List().SetCheck(2, TRUE);
  Click(*window, IDC_VIEW_SELECTED);
  ASSERT_NE(window->Loading(), nullptr);
  window->List().SetCheck(0, FALSE);
  window->List().SetCheck(2, FALSE);
  window->List().SetCheck(1, TRUE);
  {
    orvo::test::MessageBoxRecorder yes(IDYES);
    Click(*window, IDC_DELETE_DEVICE);
  }
  ASSERT_EQ(CountDevices(window->Devices()), 2);
  const size_t startsBefore = PlayerStarts().size();
  lookup.Release();
  ASSERT_TRUE(PumpUntil([&] { return PlayerStarts().size() == startsBefore + 1; }));
  EXPECT_EQ(LastPlayerCameraNames(), (std::vector<std::string>{"Camera 1", "Camera 3"}));
  window->DestroyWindow();
}

// Delete takes away the checked row's own device, also when an earlier
// row has the same name.
TEST_F(DeviceListWindow, DeleteRemovesTheCheckedDeviceNotTheFirstOfItsName) {
  std::string reply = LoopbackDeviceList(3, ClosedPort());
  reply.replace(reply.find("\"Camera 2\""), 10, "\"Camera 1\"");
  auto window = Open(reply);
  ASSERT_EQ(window->List().GetItemText(1, 1), L"Camera 1");
  window->List().SetCheck(1, TRUE);
  orvo::test::MessageBoxRecorder yes(IDYES);
  Click(*window, IDC_DELETE_DEVICE);
  ASSERT_EQ(CountDevices(window->Devices()), 2);
  EXPECT_EQ(DeviceAt(window->Devices(), 0)->MacAddress, L"00AA00000001");
  EXPECT_EQ(DeviceAt(window->Devices(), 1)->MacAddress, L"00AA00000003");
  window->DestroyWindow();
}

TEST_F(DeviceListWindow, ClosingClosesTheRunningPlayerAndSignsOut) {
  service.Answer("/en/signout/session-7", HttpAnswer::Ok("{\"result\":\"ok\"}"));
  orvo::test::ChildProcess player({ORVO_BIN_DIR "/OrvoPlayer", "{\"NUM_CAMERAS\":0,\"Cameras\":null}"});
  ASSERT_TRUE(player.started());
  ASSERT_TRUE(PumpUntil([] { return !orvo::ipc::FindWindows(L"KPX_CCTV", nullptr).empty(); }));
  auto window = Open(LoopbackDeviceList(2, ClosedPort()));
  orvo::test::MessageBoxRecorder yes(IDYES);
  window->PostMessage(WM_CLOSE);
  ASSERT_TRUE(PumpUntil([&] { return window->Closing() && window->Loading() == nullptr; }));
  EXPECT_EQ(yes.calls().at(0).text, L"Are you sure you want to sign out?");
  EXPECT_EQ(player.Wait(), 0);
  EXPECT_TRUE(orvo::ipc::FindWindows(L"KPX_CCTV", nullptr).empty());
  const auto requests = service.server().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "DELETE");
  EXPECT_EQ(requests[0].path, "/en/signout/session-7");
  window->DestroyWindow();
}

// A lookup that answers after the sign-out began, with the list or with a
// failure, starts no player, asks nothing and ends nothing: the window says
// "Signing out..." until the sign-out answers, and only then closes.
TEST_F(DeviceListWindow, ALookupAnsweredDuringTheSignOutStartsNothingAndTheSignOutEndsTheWindow) {
  InstallStandInPlayer();
  const int closed = ClosedPort();
  for (const bool lookupFails : {false, true}) {
    SCOPED_TRACE(lookupFails ? "failed lookup" : "answered lookup");
    const int signOutsBefore = service.server().RequestCount("/en/signout/session-7");
    HeldAnswer lookup(service.server(), "/en/device/lookup/session-7",
                      lookupFails ? HttpAnswer::Status(404) : HttpAnswer::Ok(LoopbackDeviceList(3, closed)));
    HeldAnswer signOut(service.server(), "/en/signout/session-7", HttpAnswer::Ok("{\"result\":\"ok\"}"));
    auto window = Open<LookupCountingWindow>(LoopbackDeviceList(3, closed));
    orvo::test::MessageBoxRecorder yes(IDYES);
    Click(*window, IDC_VIEW_ALL);
    window->PostMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil(
        [&] { return window->Closing() && service.server().RequestCount("/en/signout/session-7") > signOutsBefore; }));
    lookup.Release();
    ASSERT_TRUE(PumpUntil([&] { return window->lookupResults == 1; }));
    EXPECT_FALSE(window->ended);
    ASSERT_NE(window->Loading(), nullptr);
    EXPECT_EQ(window->Loading()->Text(), L"Signing out...");
    ASSERT_EQ(yes.calls().size(), 1u);
    EXPECT_EQ(yes.calls()[0].text, L"Are you sure you want to sign out?");
    signOut.Release();
    ASSERT_TRUE(PumpUntil([&] { return window->ended; }));
    EXPECT_EQ(window->Loading(), nullptr);
    EXPECT_TRUE(PlayerStarts().empty());
    window->DestroyWindow();
  }
}

// A lookup that answers while the sign-out question is still open, with
// the list or with a failure, starts no player under the question and
// closes nothing: after Yes the operator was asked once and signed out once.
TEST_F(DeviceListWindow, ALookupAnsweredUnderTheSignOutQuestionStartsNothingAndAsksOnce) {
  InstallStandInPlayer();
  const int closed = ClosedPort();
  service.Answer("/en/signout/session-7", HttpAnswer::Ok("{\"result\":\"ok\"}"));
  for (const bool lookupFails : {false, true}) {
    SCOPED_TRACE(lookupFails ? "failed lookup" : "answered lookup");
    const int signOutsBefore = service.server().RequestCount("/en/signout/session-7");
    HeldAnswer lookup(service.server(), "/en/device/lookup/session-7",
                      lookupFails ? HttpAnswer::Status(404) : HttpAnswer::Ok(LoopbackDeviceList(3, closed)));
    auto window = Open<LookupCountingWindow>(LoopbackDeviceList(3, closed));
    bool answering = false;
    // The operator reads the question until the lookup answered and what it
    // posted was handled, as the question's own loop would handle it.
    orvo::test::MessageBoxRecorder asked([&](const orvo::ui::MessageBoxCall&) {
      if (answering) return IDYES;
      answering = true;
      lookup.Release();
      EXPECT_TRUE(PumpUntil([&] { return window->lookupResults == 1; }));
      EXPECT_EQ(window->Loading(), nullptr);
      window->PostMark();
      EXPECT_TRUE(PumpUntil([&] { return window->marks == 1; }));
      return IDYES;
    });
    Click(*window, IDC_VIEW_ALL);
    window->PostMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return window->ended; }));
    ASSERT_EQ(asked.calls().size(), 1u);
    EXPECT_EQ(asked.calls()[0].text, L"Are you sure you want to sign out?");
    EXPECT_EQ(service.server().RequestCount("/en/signout/session-7"), signOutsBefore + 1);
    EXPECT_TRUE(PlayerStarts().empty());
    window->DestroyWindow();
  }
}

// A signal and the loss of the display end the program as a close does,
// without the question: the player it runs closes and the operator is
// signed out while the network is still whole.
TEST_F(DeviceListWindow, ASignalOrALostDisplayClosesThePlayersAndSignsOutWithoutAsking) {
  service.Answer("/en/signout/session-9", HttpAnswer::Ok("{\"result\":\"ok\"}"));
  enum class End { Signal, LostDisplay };
  for (const End end : {End::Signal, End::LostDisplay}) {
    SCOPED_TRACE(end == End::Signal ? "SIGTERM" : "lost display");
    std::optional<orvo::test::XvfbDisplay> display;
    std::vector<std::string> environment;
    if (end == End::LostDisplay) {
      display.emplace();
      if (!display->running()) GTEST_SKIP() << "no Xvfb to show the window on";
      environment = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display->name()};
    }
    const size_t requestsBefore = service.server().Requests().size();
    orvo::test::ChildProcess player({ORVO_BIN_DIR "/OrvoPlayer", "{\"NUM_CAMERAS\":0,\"Cameras\":null}"});
    ASSERT_TRUE(player.started());
    ASSERT_TRUE(PumpUntil([] { return !orvo::ipc::FindWindows(L"KPX_CCTV", nullptr).empty(); }));
    const std::string errorPath = program.path() + "/signed-in-errors.txt";
    orvo::test::ChildProcess signedIn({ORVO_SIGNED_IN_HELPER, std::to_string(service.port()), service.CaFile()},
                                      environment, errorPath);
    std::string line;
    ASSERT_TRUE(signedIn.ReadLine(line, std::chrono::seconds(30)));
    ASSERT_EQ(line, "ready");
    if (end == End::Signal) {
      signedIn.Signal(SIGTERM);
    } else {
      display->Cut();
    }
    // The question would end unanswered with the program's loops: only the
    // sign-out made without asking reaches the service.
    ASSERT_TRUE(signedIn.ReadLine(line, std::chrono::seconds(60)));
    EXPECT_EQ(line, "closed");
    EXPECT_EQ(signedIn.Wait(), 0);
    EXPECT_EQ(player.Wait(), 0);
    EXPECT_TRUE(orvo::ipc::FindWindows(L"KPX_CCTV", nullptr).empty());
    const auto requests = service.server().Requests();
    ASSERT_EQ(requests.size(), requestsBefore + 1);
    EXPECT_EQ(requests.back().method, "DELETE");
    EXPECT_EQ(requests.back().path, "/en/signout/session-9");
    std::ifstream in(errorPath);
    const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
  }
}

TEST_F(DeviceListWindow, AStartReplyThatDoesNotParseIsReportedAndSignsOut) {
  service.Answer("/en/signout/session-7", HttpAnswer::Ok("{\"result\":\"ok\"}"));
  COrvoDeviceManagerDlg window(app.m_strSettingsPath, app.m_strProgramFolder);
  ASSERT_EQ(window.LoadDeviceList(L"<html>"), -1);
  window.SignOutAtOnce();
  ASSERT_TRUE(window.Create(IDD_DEVICE_LIST));
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls()[0].text, L"Invalid data. After a while, please try again.");
  EXPECT_TRUE(window.Closing());
  ASSERT_TRUE(service.server().WaitForRequests(1));
  EXPECT_EQ(service.server().Requests()[0].method, "DELETE");
  ASSERT_TRUE(PumpUntil([&] { return window.Loading() == nullptr; }));
  window.DestroyWindow();
}

TEST_F(DeviceListWindow, TheSearchToolsReportFillsTheOpenDeviceForm) {
  auto window = Open(LoopbackDeviceList(2, ClosedPort()));
  window->List().SetCheck(1, TRUE);
  // The report of a device named like one in the list.
  std::vector<char> block(86 + 2 * 9, 0);
  std::strcpy(block.data() + 12, "192.168.7.20");
  block[80] = 0x1F;  // 8080, big-endian
  block[81] = static_cast<char>(0x90);
  block[82] = 0x02;  // 554
  block[83] = 0x2A;
  const char16_t name[] = u"Camera 1";
  std::memcpy(block.data() + 86, name, sizeof name);
  std::atomic<LRESULT> answer{-1};
  CString shownName, shownPort;
  QRgb nameFieldEdge = 0;
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    // The tool is another program: its report comes through the registry.
    std::thread tool([&] {
      const auto target = orvo::ipc::FindWindowW(L"OrvoDeviceManager", nullptr);
      COPYDATASTRUCT copy{COPYDATA_SEARCH_DEVICE, static_cast<DWORD>(block.size()), block.data()};
      DWORD_PTR result = 0;
      orvo::ipc::SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 5000,
                                     &result);
      answer = static_cast<LRESULT>(result);
    });
    PumpUntil([&] { return answer != -1; });
    tool.join();
    CRegisterDeviceDlg* form = window->OpenDeviceForm();
    if (!form) return;
    static_cast<CEdit*>(form->GetDlgItem(IDC_DEVICE_NAME))->GetWindowText(shownName);
    static_cast<CEdit*>(form->GetDlgItem(IDC_WEB_PORT))->GetWindowText(shownPort);
    SavePicture(*form, "device_form");
    // The white form shows where each field is by its frame.
    nameFieldEdge = form->widget()->grab().toImage().pixel(110, 24);
    form->PostMessage(WM_COMMAND, IDCANCEL);
  });
  Click(*window, IDC_MODIFY_DEVICE);
  EXPECT_EQ(answer.load(), 1);
  EXPECT_EQ(shownName, L"Camera 1 (2)");
  EXPECT_EQ(shownPort, L"8080");
  EXPECT_EQ(nameFieldEdge, qRgb(122, 122, 122));
  EXPECT_EQ(window->OpenDeviceForm(), nullptr);
  // With no form open the report is refused.
  COPYDATASTRUCT copy{COPYDATA_SEARCH_DEVICE, static_cast<DWORD>(block.size()), block.data()};
  EXPECT_EQ(window->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0);
  window->DestroyWindow();
}

}  // namespace
