#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/language_string_ids.h"
#include "peers/fake_relay_server.h"
#include "peers/h264_record_stream.h"
#include "peers/rtsp_test_server.h"
#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/timers.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/player_app_settings.h"
#include "player/liveview/streams/live_stream_context.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/resources/player_resources.h"
#include "player/video/snapshot_folder.h"
#include "tests/player/video/snapshot_home.h"
#include "tests/player/fake_save_service.h"
#include "tests/player/liveview/full_view_probe.h"
#include "tests/player/liveview/live_stream_rig.h"
#include "tests/player/liveview/liveview_wnd2_rig.h"
#include "tests/support/menu_chooser.h"

namespace {

using namespace orvo::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The player's resources and settings, taking the English module from the
// build's program folder.
class PlayerApp : public testing::Environment {
 public:
  void SetUp() override {
    RegisterPlayerResources();
    app_ = std::make_unique<PlayerAppSettings>();
    app_->m_strProgramFolder = L"" ORVO_BIN_DIR "/";
    app_->m_strLanguageCode = L"en";
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<PlayerAppSettings> app_;
};
const auto* const kPlayerApp = testing::AddGlobalTestEnvironment(new PlayerApp);

CString LanguageText(UINT id) {
  LanguageModuleScope language;
  CString text;
  text.LoadString(id);
  return text;
}

// H.264 over HTTP shows; the snapshot is a readable JPEG of the picture;
// a stop while the camera sends nothing more returns at once and the view
// can be destroyed right away.
TEST(LiveviewWnd2, HttpStreamShowsSnapshotsAndStopsPromptly) {
  ShowingRed showing("secondary");
  FakeHttpCamera& camera = showing.camera;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  std::vector<std::string> targets;
  for (const HttpExchange& request : camera.Requests()) targets.push_back(request.target);
  EXPECT_NE(std::find(targets.begin(), targets.end(), "/user/nph-Hstream.cgi?&profile=secondary"), targets.end());
  rig.Surface().save(QString::fromUtf8(ORVO_TEST_OUTPUT_DIR "/liveview-h264.png"));

  SnapshotHome home;
  rig.view->SaveSnapshot();
  ASSERT_FALSE(home.shown.IsEmpty());
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(orvo::platform::WideToNarrow(home.shown.GetString())))
    files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".jpg");
  const QImage snapshot(QString::fromStdString(files[0].string()));
  ASSERT_EQ(snapshot.size(), QSize(64, 48));
  EXPECT_TRUE(NearRed(snapshot.pixel(32, 24)));

  const auto before = std::chrono::steady_clock::now();
  rig.view->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_EQ(rig.view->ViewState(), VIEW_STOPPED);
  rig.Destroy();
}

// Stop during a stalled read, then Play at once: the stream thread held in
// its read has ended before the new one starts, and one slot is alive.
TEST(LiveviewWnd2, StopThenPlayNeverRunsTwoStreamThreads) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  const CWinThreadPtr stalled = rig.view->Threads().Thread(rig.view->Threads().current());
  ASSERT_TRUE(stalled && stalled->IsRunning());
  rig.view->Stop();
  rig.view->Play();
  EXPECT_FALSE(stalled->IsRunning());
  int alive = 0;
  for (int slot = 0; slot < ThreadSlotTable::kSlotCount; ++slot) alive += rig.view->Threads().IsAlive(slot);
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(showing.camera.WaitForRequests(2));
  rig.Destroy();
}

// Stop and Play while the stream is still opening (as a change of profile
// does): the stop is not the camera's refusal, so the ended thread reports
// nothing that would stop the new stream and fail the view.
TEST(LiveviewWnd2, AStopWhileTheStreamOpensIsNoRefusal) {
  // Declared before the camera, whose connections use them until it ends.
  std::atomic<int> requests{0};
  const auto stream = RecordStreamHandler(LiveRecords(RedPictures(5)), {.ending = RecordStreamOptions::Ending::Hold});
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath, [&](const HttpExchange& request, PeerConnection& connection) {
    if (++requests == 1) {
      connection.WaitForClientClose();  // the first is never answered
      return;
    }
    stream(request, connection);
  });
  ViewRig rig(camera.port(), 1);
  rig.Play();
  // The stream's own request (the analytics request may come first).
  ASSERT_TRUE(PumpUntil([&] { return requests == 1; }));
  rig.view->Stop();
  rig.view->Play();
  ASSERT_TRUE(rig.ShowsRed());
  EXPECT_EQ(rig.view->ViewState(), VIEW_PLAYING);
  EXPECT_EQ(rig.EndedToCell(2, 0), 0);
  EXPECT_FALSE(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT).has_value());
  rig.Destroy();
}

// In a protected-mode process the snapshot goes through the save service:
// its dialog, a temporary file that is handed over and deleted; a
// cancelled dialog saves nothing.
TEST(LiveviewWnd2, ProtectedModeSnapshotGoesThroughTheSaveService) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  const fs::path writable = fs::temp_directory_path() / ("orvo-protected-" + std::to_string(getpid()));
  fs::create_directories(writable);
  {
    FakeSaveService fake;
    fake.folder = orvo::platform::NarrowToWide(writable.string());
    rig.view->SaveSnapshot();
    ASSERT_EQ(fake.calls.size(), 3u);  // protected?, dialog, save
    EXPECT_NE(fake.calls[1].find(L".jpg JPEG"), std::wstring::npos) << fake.calls[1];
    EXPECT_EQ(fake.calls[2].rfind(L"save " + fake.folder, 0), 0u);
    EXPECT_EQ(fake.filesSeenAtSave.back(), L"present");
    EXPECT_TRUE(fs::is_empty(writable));

    fake.dialogResult = E_FAIL;
    rig.view->SaveSnapshot();
    EXPECT_EQ(fake.calls.size(), 4u);
    EXPECT_EQ(fake.calls.back().rfind(L"dialog ", 0), 0u);
  }
  fs::remove_all(writable);
  rig.Destroy();
}

// Parameter sets that come again while the full view runs make a renderer
// that presents into the full-screen dialog as well, not behind it into
// the view; after the full view it presents into the view.
TEST(LiveviewWnd2, ARendererMadeDuringTheFullViewPresentsIntoIt) {
  FakeHttpCamera camera;
  TwoPartStream stream;
  camera.Serve(kH264StreamPath, stream.Handler(LiveRecords(RedPictures(1)), LiveRecords(RedPictures(1))));
  ViewRig rig(camera.port(), 1);
  rig.Play();
  ASSERT_TRUE(rig.ShowsRed());
  const auto before = rig.view->Renderer();
  HWND host = nullptr, presentsInto = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + kConditionWait;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = static_cast<CDialog*>(rig.view->FullScreenHost());
    if (!dialog || !dialog->GetSafeHwnd()) return;
    // The parameter sets come once the full view took the renderer.
    if (!host && before->GetDriverWindow() == dialog->GetSafeHwnd()) {
      host = dialog->GetSafeHwnd();
      stream.go.set_value();
    }
    auto renderer = rig.view->Renderer();
    if (renderer != before) presentsInto = renderer->GetDriverWindow();
    if (renderer != before || std::chrono::steady_clock::now() > deadline) dialog->EndDialog(IDOK);
  });
  poll.start(5);
  rig.view->ShowFullView(10, 20, 410, 320);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(presentsInto, host);
  EXPECT_EQ(rig.view->Renderer()->GetDriverWindow(), rig.hwnd());
  rig.Destroy();
}

// The full view: the renderer presents into the full-screen dialog while
// it runs, and into the view again after it.
TEST(LiveviewWnd2, FullViewShowsThePictureInItsDialogAndReturns) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  EXPECT_TRUE(FullViewShows(*rig.view, RECT{10, 20, 410, 320}, NearRed));
  EXPECT_EQ(rig.view->FullScreenHost(), nullptr);
  EXPECT_EQ(rig.view->FullView(), 0);
  auto renderer = rig.view->Renderer();
  ASSERT_TRUE(renderer);
  {
    auto surface = orvo::ui::SurfaceOf(rig.hwnd());
    std::lock_guard lock(surface->lock());
    surface->image().fill(Qt::black);
  }
  EXPECT_EQ(renderer->ShowLastFrame(), UMC::kStatusOk);
  EXPECT_TRUE(NearRed(rig.Surface().pixel(50, 50)));
  rig.Destroy();
}

// The right button's menu: captions from the language module, checks by
// profile and frame-rate option. Its choices arrive as commands: the frame
// rate goes to the cell (for every tile), a resolution reconnects with the
// other profile.
TEST(LiveviewWnd2, ContextMenuChoicesReachTheView) {
  ShowingRed showing("secondary");
  FakeHttpCamera& camera = showing.camera;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  std::vector<orvo::ui::MenuChoice> menus;
  UINT answer = ID_DISPLAY_FRAME_RATE;
  orvo::ui::SetMenuChooser([&](const orvo::ui::MenuChoice& choice) {
    menus.push_back(choice);
    return answer;
  });
  rig.view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  ASSERT_TRUE(rig.cell.WaitFor(WM_FRAME_RATE_TOGGLE_ALL));
  ASSERT_EQ(menus.size(), 1u);
  const auto& items = menus[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].id, ID_HIGH_RESOLUTION);
  EXPECT_EQ(CString(items[0].text.c_str()), LanguageText(IDS_LANG_HIGH_QUALITY));
  EXPECT_FALSE(items[0].checked);
  EXPECT_EQ(items[1].id, ID_STANDARD_RESOLUTION);
  EXPECT_TRUE(items[1].checked);
  EXPECT_TRUE(items[2].separator);
  EXPECT_EQ(items[3].id, ID_DISPLAY_FRAME_RATE);
  EXPECT_EQ(CString(items[3].text.c_str()), LanguageText(IDS_LANG_SHOW_FRAME_RATE));
  EXPECT_FALSE(items[3].checked);

  answer = ID_HIGH_RESOLUTION;
  rig.view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  orvo::test::InstallDefaultMenuChooser();
  ASSERT_TRUE(PumpUntil([&] { return camera.RequestCount(kH264StreamPath) >= 2; }));
  std::vector<std::string> streams;
  for (const HttpExchange& request : camera.Requests())
    if (request.target.rfind(kH264StreamPath, 0) == 0) streams.push_back(request.target);
  EXPECT_EQ(streams[1], "/user/nph-Hstream.cgi?&profile=primary");
  EXPECT_EQ(rig.view->Profile(), L"primary");
  rig.Destroy();
}

// The camera closing the stream is passed on to the cell; the restart
// timer connects again.
TEST(LiveviewWnd2, ConnectReportsAStreamThreadThatCouldNotStart) {
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath,
               RecordStreamHandler(LiveRecords(RedPictures(5)), {.ending = RecordStreamOptions::Ending::Hold}));
  ViewRig rig(camera.port(), 1);
  rig.Create();
  orvo::platform::RefuseThreadStartsForTesting(true);
  const int connected = rig.view->Connect();
  orvo::platform::RefuseThreadStartsForTesting(false);
  EXPECT_EQ(connected, 0);
  EXPECT_FALSE(rig.view->Threads().IsAlive(rig.view->Threads().current()));
  // Its slot was given back: playing later starts the stream.
  rig.view->Play();
  EXPECT_TRUE(rig.ShowsRed());
  rig.Destroy();
}

TEST(LiveviewWnd2, ClosedStreamReconnectsOnTheRestartTimer) {
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(3))));
  ViewRig rig(camera.port(), 1);
  rig.Play();
  ASSERT_TRUE(PumpUntil([&] { return rig.EndedToCell(1, 0) == 1; }));
  EXPECT_TRUE(NearRed(rig.Surface().pixel(50, 50)));
  ASSERT_TRUE(PumpUntil([&] { return !rig.view->Threads().AnyAlive(); }));
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RESTART_READERS), kRestartReadersPeriodMs);
  orvo::ui::FireTimer(rig.hwnd(), TIMER_RESTART_READERS);
  ASSERT_TRUE(camera.WaitForRequests(2));
  EXPECT_TRUE(PumpUntil([&] { return rig.EndedToCell(1, 0) == 2; }));
  rig.Destroy();
}

// A second 401 shows the login failure, stops the view and reconnects 10 s
// later; a Stop in between cancels that for good.
TEST(LiveviewWnd2, RefusedLoginShowsItsTextAndReconnectsUnlessStopped) {
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(1))));
  camera.RequireAuth(kH264StreamPath, "Digest", "admin", "right");
  ViewRig rig(camera.port(), 1, "wrong");
  rig.Play();
  ASSERT_FALSE(LanguageText(IDS_LANG_AUTH_FAILED).IsEmpty());
  ASSERT_TRUE(PumpUntil([&] { return rig.view->ConnectionStatusText() == LanguageText(IDS_LANG_AUTH_FAILED); }));
  EXPECT_EQ(rig.EndedToCell(2, 401), 1);
  EXPECT_EQ(rig.view->ViewState(), VIEW_STOPPED);
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT), kReconnectMs);

  orvo::ui::FireTimer(rig.hwnd(), TIMER_RECONNECT);
  EXPECT_EQ(rig.view->ViewState(), VIEW_PLAYING);
  ASSERT_TRUE(PumpUntil([&] { return rig.EndedToCell(2, 401) == 2 && rig.view->ViewState() == VIEW_STOPPED; }));
  rig.view->Stop();
  EXPECT_FALSE(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT).has_value());
  rig.Destroy();
}

// The operator's stop ends the stream thread, and the relay server is
// still told to stop the camera's stream.
TEST(LiveviewWnd2, RelayLiveStreamShowsAndItsStopReachesTheRelay) {
  FakeRelayServer relay;
  relay.ServeLive(LiveRecords(RedPictures(3)), {.chunk = 500});
  ViewRig rig(1, 1);
  rig.UseRelay(relay);
  rig.Play();
  ASSERT_TRUE(rig.ShowsRed());
  rig.view->Stop();
  ASSERT_TRUE(relay.WaitForMessages(2));
  EXPECT_EQ(relay.Messages()[1].command, RELAY_CMD_STOP_LIVE);
  rig.Destroy();
}

// A camera reached only through the relay server has no RTSP address: the
// relay's "not found" is shown and retried through the relay, not moved to
// an RTSP connection that would start nothing and never retry.
TEST(LiveviewWnd2, ARelayOnlyCamerasNotFoundIsRetriedThroughTheRelay) {
  FakeRelayServer relay;
  relay.ServeLive("", {.refusalCode = 404});
  ViewRig rig(1, 1);
  rig.UseRelay(relay);
  rig.view->SetConnection(L"", L"", L"", 1, 0x0D, rig.camera, L"http", L"127.0.0.1", relay.port());
  rig.Play();
  ASSERT_TRUE(PumpUntil([&] { return rig.view->ViewState() == VIEW_STOPPED; }));
  EXPECT_EQ(rig.view->Scheme(), L"http");
  EXPECT_EQ(rig.view->ConnectionStatusText(), LanguageText(IDS_LANG_CONNECT_FAILED_2));
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT), kReconnectMs);
  rig.Destroy();
}

// An alive notice that cannot be posted (the UI thread's queue full) does
// not count as pending: the next one goes out, so the watchdog keeps being
// armed.
TEST(LiveviewWnd2, AnAliveNoticeLostToAFullQueueDoesNotSilenceTheNext) {
  TestWindow window;
  LiveStreamContext context;
  context.window = window.GetSafeHwnd();
  context.playing = 1;
  int posted = 0;
  while (PostMessageW(window.GetSafeHwnd(), WM_USER, 0, 0)) ++posted;  // the queue is full
  CLiveviewWnd2::OnRtspAlive(&context);                                  // lost
  ASSERT_TRUE(PumpUntil([&] { return window.Count(WM_USER) == posted; }));
  CLiveviewWnd2::OnRtspAlive(&context);
  EXPECT_TRUE(window.WaitFor(WM_LIVE_RTSP_ALIVE));
}

struct RtspCamera {
  fs::path file = fs::temp_directory_path() / ("orvo-view-" + std::to_string(getpid()) + ".h264");
  FakeHttpCamera http;  // answers 404 to the streaming CGI
  std::unique_ptr<RtspTestServer> rtsp;
  explicit RtspCamera(const std::string& password) {
    EncoderOptions options;
    options.frames = 25;
    options.gop = 5;
    WriteAnnexBFile(file.string(), EncodeH264(options, SolidColour(81, 90, 240)));
    rtsp = std::make_unique<RtspTestServer>(file.string(), "admin", password);
  }
  ~RtspCamera() {
    rtsp.reset();
    fs::remove(file);
  }
};

// 404 from the streaming CGI moves the view to RTSP (a real server, a
// password that needs encoding), which shows; a lost connection shows the
// failure text, gives the connection back and reconnects 10 s later; after
// Stop nothing re-arms the watchdog.
TEST(LiveviewWnd2, NotFoundSwitchesToRtspWhichShowsAndRecovers) {
  RtspCamera camera("p/w@:d%");
  ViewRig rig(camera.http.port(), camera.rtsp->port(), "p/w@:d%");
  rig.Play();
  ASSERT_TRUE(rig.ShowsRed());
  EXPECT_EQ(rig.view->Scheme(), L"rtsp");
  EXPECT_EQ(rig.EndedToCell(2, 404), 1);
  // The watchdog is armed by the stream's alive notice, which may reach the
  // window after the first picture does.
  ASSERT_TRUE(PumpUntil([&] { return orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RTSP_WATCHDOG).has_value(); }));
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RTSP_WATCHDOG), kRtspWatchdogMs);
  EXPECT_FALSE(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RESTART_READERS).has_value());

  // 15 s without a unit or a keep-alive: stopped, connected again 10 s later.
  orvo::ui::FireTimer(rig.hwnd(), TIMER_RTSP_WATCHDOG);
  EXPECT_EQ(rig.view->ViewState(), VIEW_STOPPED);
  EXPECT_FALSE(rig.view->HasRtspConnection());
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT), kReconnectMs);
  orvo::ui::FireTimer(rig.hwnd(), TIMER_RECONNECT);
  EXPECT_EQ(rig.view->ViewState(), VIEW_PLAYING);
  EXPECT_TRUE(rig.view->HasRtspConnection());
  ASSERT_TRUE(PumpUntil([&] { return orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RTSP_WATCHDOG).has_value(); }));

  camera.rtsp->Kill();
  ASSERT_TRUE(PumpUntil([&] { return rig.view->ViewState() == VIEW_STOPPED; }));
  EXPECT_EQ(rig.view->ConnectionStatusText(), LanguageText(IDS_LANG_CONNECT_FAILED));
  EXPECT_FALSE(rig.view->HasRtspConnection());
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT), kReconnectMs);
  EXPECT_FALSE(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RTSP_WATCHDOG).has_value());

  rig.view->Stop();
  constexpr UINT kMarker = 0x8001;  // posted after the notice, so it arrives after it
  PostMessageW(rig.hwnd(), WM_LIVE_RTSP_ALIVE, 0, 0);
  PostMessageW(rig.cell.GetSafeHwnd(), kMarker, 0, 0);
  ASSERT_TRUE(rig.cell.WaitFor(kMarker));
  EXPECT_FALSE(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RTSP_WATCHDOG).has_value());
  EXPECT_FALSE(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT).has_value());
  EXPECT_EQ(rig.view->Scheme(), L"rtsp");
  rig.Destroy();
}

// A lost connection's notice that waits in the queue while the operator
// stops and plays again (a profile switch does both) is the old
// connection's: the new one goes on playing.
TEST(LiveviewWnd2, AnRtspFailureNoticeOfAConnectionGivenBackEndsNotTheNextOne) {
  RtspCamera camera("pw");
  ViewRig rig(camera.http.port(), camera.rtsp->port(), "pw");
  rig.Play();
  ASSERT_TRUE(rig.ShowsRed());
  ASSERT_EQ(rig.view->Scheme(), L"rtsp");
  CLiveviewWnd2::OnRtspStatus(0, rig.view->ContextForTesting());  // the library's report, queued
  rig.view->Stop();
  rig.view->Play();
  constexpr UINT kMarker = 0x8002;  // posted after the notice, so it arrives after it
  PostMessageW(rig.cell.GetSafeHwnd(), kMarker, 0, 0);
  ASSERT_TRUE(rig.cell.WaitFor(kMarker));
  EXPECT_EQ(rig.view->ViewState(), VIEW_PLAYING);
  EXPECT_TRUE(rig.view->HasRtspConnection());
  EXPECT_FALSE(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT).has_value());

  // A notice of the connection in use still ends it.
  CLiveviewWnd2::OnRtspStatus(0, rig.view->ContextForTesting());
  ASSERT_TRUE(PumpUntil([&] { return rig.view->ViewState() == VIEW_STOPPED; }));
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT), kReconnectMs);
  rig.Destroy();
}

// An RTSP connection whose decode thread cannot start is given back: no
// session stays open behind a view that shows nothing.
TEST(LiveviewWnd2, AnRtspConnectionWithoutItsDecodeThreadIsClosed) {
  RtspCamera camera("secret");
  ViewRig rig(camera.http.port(), camera.rtsp->port(), "secret");
  rig.Play();
  ASSERT_TRUE(rig.ShowsRed());
  ASSERT_EQ(rig.view->Scheme(), L"rtsp");
  rig.view->Stop();
  orvo::platform::RefuseThreadStartsForTesting(true);
  const int connected = rig.view->Connect();
  orvo::platform::RefuseThreadStartsForTesting(false);
  EXPECT_EQ(connected, 0);
  EXPECT_FALSE(rig.view->HasRtspConnection());
  rig.Destroy();
}

// A tile stopped while its first request's 404 is on its way stays
// stopped: the late notice opens no RTSP connection and leaves no thread,
// and the next Play connects over RTSP at once and shows.
TEST(LiveviewWnd2, AViewStoppedBeforeItsNotFoundArrivesStaysUnconnected) {
  RtspCamera camera("pw");
  ViewRig rig(camera.http.port(), camera.rtsp->port(), "pw");
  rig.Play();
  const CWinThreadPtr first = rig.view->Threads().Thread(rig.view->Threads().current());
  ASSERT_TRUE(first);
  ASSERT_EQ(WaitForThread(first, 10000), WAIT_OBJECT_0);  // its notice is queued, not yet taken
  rig.view->Stop();
  ASSERT_TRUE(PumpUntil([&] { return rig.EndedToCell(2, 404) == 1; }));
  EXPECT_EQ(rig.view->ViewState(), VIEW_STOPPED);
  EXPECT_FALSE(rig.view->HasRtspConnection());
  EXPECT_FALSE(rig.view->Threads().AnyAlive());
  EXPECT_EQ(rig.view->Scheme(), L"rtsp");

  const auto before = std::chrono::steady_clock::now();
  rig.view->Play();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_TRUE(rig.view->HasRtspConnection());
  EXPECT_TRUE(rig.ShowsRed());
  rig.Destroy();
}

// A refused RTSP login is a lost connection like any other: the failure
// text, the connection given back, a reconnect 10 s later.
TEST(LiveviewWnd2, RefusedRtspLoginShowsTheFailureAndReconnects) {
  RtspCamera camera("right");
  ViewRig rig(camera.http.port(), camera.rtsp->port(), "wrong");
  rig.Play();
  ASSERT_TRUE(PumpUntil([&] { return rig.view->Scheme() == L"rtsp" && rig.view->ViewState() == VIEW_STOPPED; }));
  EXPECT_EQ(rig.view->ConnectionStatusText(), LanguageText(IDS_LANG_CONNECT_FAILED));
  EXPECT_FALSE(rig.view->HasRtspConnection());
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RECONNECT), kReconnectMs);
  rig.Destroy();
}

// Sixteen views talk at once: a view's lines, and those of the threads it
// starts (here the RTSP session's refusal), name its camera and tile, and
// never its password.
TEST(LiveviewWnd2, ItsLinesAndThoseOfItsThreadsNameTheCameraAndTileButNoPassword) {
  std::mutex linesMutex;
  std::vector<std::wstring> lines;
  orvo::platform::SetDebugOutputSink([&](const std::wstring& line) {
    std::lock_guard lock(linesMutex);
    lines.push_back(line);
  });
  const auto saw = [&](const std::wstring& text) {
    std::lock_guard lock(linesMutex);
    for (const auto& line : lines)
      if (line.find(text) != std::wstring::npos) return true;
    return false;
  };
  RtspCamera camera("right");
  ViewRig rig(camera.http.port(), camera.rtsp->port(), "wr0ng-s3cret");
  rig.view->SetTileIndex(2);
  rig.Play();
  EXPECT_TRUE(PumpUntil([&] { return saw(L"[Gate tile 3] RTSP rtsp://"); }));
  rig.Destroy();
  orvo::platform::SetDebugOutputSink(nullptr);
  EXPECT_FALSE(saw(L"s3cret"));
}

// Every unit the library delivers to a playing view is queued and re-arms
// the watchdog (one notice to the window thread until it takes it); a
// stopped view takes neither.
TEST(LiveviewWnd2, RtspUnitsQueueAndRearmTheWatchdogOnlyWhilePlaying) {
  TestWindow window;
  LiveStreamContext context;
  context.window = window.GetSafeHwnd();
  const BYTE unit[] = {0, 0, 0, 1, 0x65, 0x88, 0x84};
  constexpr UINT kMarker = 0x8001;  // posted after any notice, so it arrives after it

  CLiveviewWnd2::OnRtspFrame(unit, sizeof unit, 1, 64, 48, &context);
  PostMessageW(window.GetSafeHwnd(), kMarker, 0, 0);
  ASSERT_TRUE(window.WaitFor(kMarker));
  EXPECT_EQ(context.QueuedFrames(), 0u);
  EXPECT_EQ(window.Count(WM_LIVE_RTSP_ALIVE), 0);

  context.playing = 1;
  CLiveviewWnd2::OnRtspFrame(unit, sizeof unit, 1, 64, 48, &context);
  EXPECT_EQ(context.QueuedFrames(), 1u);
  EXPECT_TRUE(window.WaitFor(WM_LIVE_RTSP_ALIVE));
}

}  // namespace
