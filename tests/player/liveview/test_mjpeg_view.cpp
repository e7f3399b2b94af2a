// The Motion-JPEG view end to end: a real view window inside a cell window,
// reading the fake camera over loopback, checked by the pixels of its
// surface and the messages its cell receives.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "peers/fake_http_camera.h"
#include "peers/mjpeg_stream.h"
#include "peers/test_jpeg.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/surface.h"
#include "platform/ui/window/timers.h"
#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/resources/player_resources.h"
#include "player/video/snapshot_folder.h"
#include "rigs/test_window.h"
#include "tests/player/liveview/full_view_probe.h"
#include "tests/support/menu_chooser.h"

namespace {

using namespace orvo::test;
using namespace std::chrono_literals;
using Ending = MjpegStreamOptions::Ending;

constexpr int kViewWidth = 320;
constexpr int kViewHeight = 240;

struct ViewRig {
  FakeHttpCamera camera;
  TestWindow cell;
  std::unique_ptr<FullViewProbe<CLiveviewWnd>> view = std::make_unique<FullViewProbe<CLiveviewWnd>>();

  ViewRig() { RegisterPlayerResources(); }
  ~ViewRig() { Destroy(); }

  void Create(UINT options = 0x0D, const CString& user = L"", const CString& password = L"") {
    CameraRecord record;
    CString port;
    port.Format(L"%u", camera.port());
    view->SetConnection(L"127.0.0.1", port, L"554", 1, options, record, L"http", L"", 0);
    cell.MoveWindow(0, 0, kViewWidth, kViewHeight);
    cell.ShowWindow(SW_SHOW);
    view->Create(L"LiveviewWnd", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, kViewWidth, kViewHeight}, &cell, 106);
    view->SetCredentials(user, password);
  }
  void Destroy() {
    if (!view) return;
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
  }
  HWND hwnd() const { return view->GetSafeHwnd(); }

  QImage Surface() const {
    auto surface = orvo::ui::SurfaceOf(hwnd());
    std::lock_guard lock(surface->lock());
    return surface->image().copy();
  }
  bool ShowsColour(QRgb colour, int tolerance = 16) const {
    const QRgb p = Surface().pixel(kViewWidth / 2, kViewHeight / 2);
    return std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
  }
  bool WaitForColour(QRgb colour) {
    return PumpUntil([&] { return ShowsColour(colour); });
  }
};

const std::string kRed = MakeTestJpeg(320, 240, 255, 0, 0, CameraEventComment("IO2:1 M0:1 TL0:C25.500"));
const std::string kBlue = MakeTestJpeg(64, 48, 0, 0, 255);

TEST(MjpegView, ShowsTheCamerasPicturesAndTheEventsOfTheirComments) {
  ViewRig rig;
  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kRed, "2016-01-02 10:11:12.345"}}, {.ending = Ending::Repeat}));
  rig.Create(0x0D | 0x10);
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(255, 0, 0)));
  ASSERT_TRUE(PumpUntil(
      [&] { return rig.view->DecodeTimeText().GetLength() > 0 && rig.cell.Count(WM_VIEW_VIDEO_ARRIVED) >= 3; }));

  EXPECT_EQ(rig.cell.Count(WM_CAMERA_EVENT), 1) << "the same events in every picture are told once";
  for (const auto& m : rig.cell.received()) {
    if (m.message == WM_CAMERA_EVENT) {
      EXPECT_EQ(m.wParam, static_cast<WPARAM>(EVENT_INPUT2 | EVENT_MOTION));
    }
  }
  EXPECT_EQ(rig.view->EventWord(), EVENT_INPUT2 | EVENT_MOTION);
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_EVENT_BASE + EVENT_INPUT2), 5000u);
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_EVENT_BASE + EVENT_MOTION), 5000u);
  EXPECT_STREQ(rig.view->TemperatureText().GetString(), L"+25.5 C");
  EXPECT_STREQ(rig.view->HeaderTimeText().GetString(), L"2016-01-02 10:11:12");
  EXPECT_EQ(rig.camera.Requests().front().target, "/axis-cgi/mjpg/nph-video.cgi?camera=1");

  // An event timer clears its bit; the next picture with the event sets it
  // again without telling the cell a second time.
  orvo::ui::FireTimer(rig.hwnd(), TIMER_EVENT_BASE + EVENT_INPUT2);
  EXPECT_EQ(rig.view->EventWord(), EVENT_MOTION);
  ASSERT_TRUE(PumpUntil([&] { return rig.view->EventWord() == (EVENT_INPUT2 | EVENT_MOTION); }));
  EXPECT_EQ(rig.cell.Count(WM_CAMERA_EVENT), 1);

  const std::filesystem::path shot = std::filesystem::path(ORVO_TEST_OUTPUT_DIR) / "mjpeg_view.png";
  rig.Surface().save(QString::fromStdString(shot.string()));
}

// The camera sends the blue picture, then only large ones once the view
// shows blue: the decode thread takes the newest picture, so a blue one
// sent between large ones could be passed over.
TEST(MjpegView, APictureLargerThanTheDecodeBufferLeavesTheLastPictureButItsEventsCount) {
  ViewRig rig;
  const std::string large = MakeTestJpeg(1344, 736, 255, 0, 0, CameraEventComment("IO3:1"));
  ASSERT_LE(large.size(), 262144u);
  std::promise<void> blueShown;
  rig.camera.Serve(kMjpegPathAxis, [large, shown = blueShown.get_future().share()](const HttpExchange&,
                                                                                     PeerConnection& connection) {
    if (!connection.Send("HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace;boundary=myboundary\r\n\r\n") ||
        !connection.Send(EncodeMjpegPart({kBlue})))
      return;
    while (shown.wait_for(20ms) != std::future_status::ready)
      if (connection.Stopping()) return;
    while (!connection.Stopping() && connection.Send(EncodeMjpegPart({large})))
      std::this_thread::sleep_for(40ms);  // a live camera's pace
  });
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(0, 0, 255)));
  blueShown.set_value();
  ASSERT_TRUE(PumpUntil([&] { return (rig.view->EventWord() & EVENT_INPUT3) != 0; }));
  const int arrived = rig.cell.Count(WM_VIEW_VIDEO_ARRIVED);
  ASSERT_TRUE(PumpUntil([&] { return rig.cell.Count(WM_VIEW_VIDEO_ARRIVED) >= arrived + 4; }));
  EXPECT_TRUE(rig.ShowsColour(qRgb(0, 0, 255)));
}

TEST(MjpegView, WalksTheStreamAddressesOn404) {
  ViewRig rig;
  rig.camera.Serve(kMjpegPathUser, MjpegStreamHandler({{kBlue}}, {.ending = Ending::Repeat}));
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(0, 0, 255)));
  const auto requests = rig.camera.Requests();
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests[0].target, "/axis-cgi/mjpg/nph-video.cgi?camera=1");
  EXPECT_EQ(requests[1].target, "/axis-cgi/mjpg/video.cgi?camera=1");
  EXPECT_EQ(requests[2].target, "/cgi-bin/nph-update_4ch.cgi?NUM=1&CH=1");
  EXPECT_EQ(requests[3].target, "/user/nph-update_4ch.cgi?NUM=1&CH=1");
}

TEST(MjpegView, ACameraWithoutAnyStreamAddressShowsConnectFailed) {
  ViewRig rig;
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(PumpUntil([&] { return rig.view->StatusText() == CString(L"CONNECT FAILED"); }));
  EXPECT_EQ(rig.camera.Requests().size(), 4u);
}

TEST(MjpegView, Answers401OnceWithTheCredentials) {
  const struct {
    const wchar_t* password;
    bool shown;
  } cases[] = {{L"secret", true}, {L"wrong", false}};
  for (const auto& c : cases) {
    ViewRig rig;
    rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kBlue}}, {.ending = Ending::Repeat}));
    rig.camera.RequireAuth(kMjpegPathAxis, "Digest", "admin", "secret");
    rig.Create(0x0D, L"admin", c.password);
    rig.view->Play();
    if (c.shown) {
      EXPECT_TRUE(rig.WaitForColour(qRgb(0, 0, 255)));
    } else {
      EXPECT_TRUE(PumpUntil([&] { return rig.view->StatusText() == CString(L"LOGIN FAILED"); }));
      EXPECT_EQ(rig.camera.RequestCount(kMjpegPathAxis), 2) << "one retry, no more";
    }
  }
}

TEST(MjpegView, TheRestartTimerReconnectsOnceTheCameraClosedTheStream) {
  ViewRig rig;
  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kBlue}}, {.ending = Ending::Close}));
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(0, 0, 255)));
  ASSERT_TRUE(PumpUntil([&] { return !rig.view->Threads().AnyAlive(); }));
  EXPECT_EQ(orvo::ui::TimerPeriod(rig.hwnd(), TIMER_RESTART_READERS), 15000u);

  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kRed}}, {.ending = Ending::Repeat}));
  orvo::ui::FireTimer(rig.hwnd(), TIMER_RESTART_READERS);
  EXPECT_TRUE(rig.WaitForColour(qRgb(255, 0, 0)));
  EXPECT_EQ(rig.camera.RequestCount(kMjpegPathAxis), 2);
}

TEST(MjpegView, StopDuringAStalledReadEndsTheReaderAndTheViewGoesAtOnce) {
  ViewRig rig;
  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kBlue}}, {.ending = Ending::Hold}));
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(0, 0, 255)));
  const CWinThreadPtr reader = rig.view->Threads().Thread(rig.view->Threads().current());
  ASSERT_TRUE(reader && reader->IsRunning());

  const auto begin = std::chrono::steady_clock::now();
  rig.view->Stop();
  EXPECT_STREQ(rig.view->StateText().GetString(), L"STOP");
  EXPECT_EQ(WaitForThread(reader, 2000), static_cast<DWORD>(WAIT_OBJECT_0));
  rig.Destroy();
  // Well under the 2 s a stop waits for a reader that missed it, with room
  // for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 1500ms);
}

TEST(MjpegView, StopThenPlayReadsAgainWithOneDecodeThread) {
  ViewRig rig;
  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kBlue}}, {.ending = Ending::Repeat}));
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(0, 0, 255)));
  const CWinThreadPtr first = rig.view->DecodeThread();
  ASSERT_TRUE(first && first->IsRunning());
  rig.view->Stop();
  rig.view->Stop();  // a stopped view stays as it is
  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kRed}}, {.ending = Ending::Repeat}));
  rig.view->Play();
  EXPECT_FALSE(first->IsRunning()) << "the first decode thread ended before the next started";
  ASSERT_TRUE(rig.view->DecodeThread() && rig.view->DecodeThread() != first);
  EXPECT_STREQ(rig.view->StateText().GetString(), L"LIVE");
  EXPECT_TRUE(rig.WaitForColour(qRgb(255, 0, 0)));
}

TEST(MjpegView, SnapshotIsAReadableBitmapFileAndInMemory) {
  const std::filesystem::path home = std::filesystem::path(ORVO_TEST_OUTPUT_DIR) / "snapshot-home";
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "Documents");
  const std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  CString shownFolder;
  SetSnapshotFolderShower([&](const CString& folder) { shownFolder = folder; });

  ViewRig rig;
  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kRed}}, {.ending = Ending::Repeat}));
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(255, 0, 0)));
  rig.view->SaveSnapshot();
  BYTE* image = nullptr;
  int size = 0;
  ASSERT_TRUE(rig.view->GetFrameImage(&image, &size));
  const QImage inMemory = QImage::fromData(image, size, "BMP");
  delete[] image;
  EXPECT_EQ(inMemory.size(), QSize(320, 240));
  EXPECT_GT(qRed(inMemory.pixel(160, 60)), 230);

  setenv("HOME", previousHome.c_str(), 1);
  SetSnapshotFolderShower(nullptr);
  const std::filesystem::path folder = home / "Documents" / "Orvo Player - Snapshots";
  EXPECT_EQ(std::filesystem::path(CStringA(shownFolder).GetString()), folder);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".bmp");
  const QImage saved(QString::fromStdString(files[0].string()));
  ASSERT_EQ(saved.size(), QSize(320, 240)) << "the picture at its own size";
  const QRgb p = saved.pixel(160, 60);
  EXPECT_GT(qRed(p), 230);
  EXPECT_LT(qBlue(p), 30);
}

TEST(MjpegView, MouseInputGoesToTheCellWithTheButtonsThatActed) {
  ViewRig rig;
  rig.Create();
  POINT seen{};
  rig.cell.onMessage = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message >= WM_VIEW_LBUTTONDOWN && message <= WM_VIEW_MOUSEMOVE) seen = *reinterpret_cast<POINT*>(lParam);
    return 0;
  };
  const UINT all = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT;
  const struct {
    UINT message;
    UINT flags;
    UINT forwarded;
    UINT flagsSeen;
  } cases[] = {
      {WM_LBUTTONDOWN, all, WM_VIEW_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
      {WM_RBUTTONDOWN, all, WM_VIEW_LBUTTONDOWN, MK_RBUTTON | MK_SHIFT},
      {WM_LBUTTONDBLCLK, all, WM_VIEW_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT},
      {WM_LBUTTONUP, 0, WM_VIEW_LBUTTONUP, MK_LBUTTON},
      {WM_RBUTTONUP, MK_SHIFT, WM_VIEW_LBUTTONUP, MK_RBUTTON | MK_SHIFT},
      {WM_MOUSEMOVE, MK_RBUTTON, WM_VIEW_MOUSEMOVE, MK_RBUTTON},
  };
  for (const auto& c : cases) {
    const std::size_t before = rig.cell.received().size();
    seen = {};
    rig.view->SendMessage(c.message, c.flags, MAKELPARAM(12, 34));
    ASSERT_EQ(rig.cell.received().size(), before + 1) << c.message;
    EXPECT_EQ(rig.cell.received().back().message, c.forwarded) << c.message;
    EXPECT_EQ(rig.cell.received().back().wParam, c.flagsSeen) << c.message;
    EXPECT_EQ(seen.x, 12);
    EXPECT_EQ(seen.y, 34);
  }
}

// A JPEG whose APP1 segment, right after the start, is `length` bytes long:
// the two bytes after the marker (its length) are the first two bytes of
// the motion header.
std::string WithApp1(const std::string& jpeg, int length) {
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  segment += std::string(static_cast<std::size_t>(length - 2), '\0');
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// In motion-setup mode the cells that are on show as blue frames over the
// picture, a quarter of its width and a third of its height each; the left
// button switches the cell under it on and the right one off, instead of
// going to the cell. With header motion the cells come from the camera's
// JPEG.
TEST(MjpegView, MotionSetupShowsTheCellsAndTheButtonsSwitchThem) {
  const auto blue = [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) > 200; };
  const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 40 && qBlue(p) < 40; };
  {
    ViewRig rig;
    rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kRed, ""}}, {.ending = Ending::Repeat}));
    rig.Create();
    BYTE mask[4 * 150] = {};
    mask[0] = 0x01;  // cell 0
    mask[1] = 0x08;  // cell 11
    rig.view->SetMotionAreas(mask);
    rig.view->SetMotionSetup(1, 0);
    rig.view->Play();
    ASSERT_TRUE(rig.WaitForColour(qRgb(255, 0, 0)));
    QImage picture;
    ASSERT_TRUE(PumpUntil([&] {
      picture = rig.Surface();
      return blue(picture.pixel(40, 0)) && blue(picture.pixel(1, 40)) && blue(picture.pixel(79, 60)) &&
             blue(picture.pixel(280, 239)) && blue(picture.pixel(240, 200));
    }));
    EXPECT_TRUE(red(picture.pixel(40, 40))) << "a cell is framed, its inside shows the picture";
    EXPECT_TRUE(red(picture.pixel(120, 81))) << "cell 5 is off";
    picture.save(QString::fromUtf8(ORVO_TEST_OUTPUT_DIR "/mjpeg-motion-grid.png"));

    rig.view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 120));
    rig.view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(mask[0], 0x20) << "cell 5 on, cell 0 off";
    EXPECT_EQ(mask[1], 0x08);
    EXPECT_TRUE(PumpUntil([&] {
      const QImage now = rig.Surface();
      return blue(now.pixel(120, 81)) && red(now.pixel(40, 0));
    }));
    EXPECT_EQ(rig.cell.Count(WM_VIEW_LBUTTONDOWN), 0);
  }
  {
    // The APP1 length 0x0102: cell 0 (0x01) and cell 9 (0x02 of the second byte).
    ViewRig rig;
    rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{WithApp1(kRed, 0x0102), ""}}, {.ending = Ending::Repeat}));
    rig.Create();
    rig.view->SetMotionSetup(1, 1);
    rig.view->Play();
    ASSERT_TRUE(rig.WaitForColour(qRgb(255, 0, 0)));
    EXPECT_TRUE(PumpUntil([&] {
      const QImage now = rig.Surface();
      return blue(now.pixel(40, 0)) && blue(now.pixel(120, 239)) && red(now.pixel(200, 239));
    }));
  }
}

// The full view paints the picture into the full-screen dialog and gives
// the view its own paint back afterwards.
TEST(MjpegView, FullViewPaintsIntoItsDialog) {
  ViewRig rig;
  rig.camera.Serve(kMjpegPathAxis, MjpegStreamHandler({{kBlue, ""}}, {.ending = Ending::Repeat}));
  rig.Create();
  rig.view->Play();
  ASSERT_TRUE(rig.WaitForColour(qRgb(0, 0, 255)));
  EXPECT_TRUE(FullViewShows(*rig.view, RECT{10, 20, 410, 320}, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 50; }));
  EXPECT_EQ(rig.view->FullScreenHost(), nullptr);
  EXPECT_EQ(rig.view->FullView(), 0);
}

// The cell destroys the view while its menu is open (a message served in
// the menu's loop): nothing touches the view afterwards.
TEST(MjpegView, ViewDestroyedWhileItsMenuIsOpen) {
  ViewRig rig;
  rig.Create(0x0D);
  const HWND view = rig.hwnd();
  orvo::ui::SetMenuChooser([&](const orvo::ui::MenuChoice&) {
    rig.Destroy();
    return ID_DISPLAY_FRAME_RATE;
  });
  SendMessageW(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  orvo::test::InstallDefaultMenuChooser();
  EXPECT_FALSE(rig.view);
  EXPECT_FALSE(IsWindow(view));
  PostMessageW(rig.cell.GetSafeHwnd(), WM_USER + 1, 0, 0);
  EXPECT_TRUE(rig.cell.WaitFor(WM_USER + 1));  // the posted command went nowhere
}

TEST(MjpegView, StatisticsAndTheFrameRateCommand) {
  const struct {
    long long bytes;
    int frames;
    const wchar_t* text;
  } cases[] = {
      {250000, 15, L"1,000,000 bps, 7 fps"},
      {250001, 0, L"1,000,004 bps, 0 fps"},
      {125, 2, L"500 bps, 1 fps"},
      {250, 1, L"1,000 bps, 0 fps"},
  };
  for (const auto& c : cases) EXPECT_STREQ(CLiveviewWnd::FormatStatistics(c.bytes, c.frames).GetString(), c.text);

  // The right button opens the view's menu; its one item, checked while
  // the frame rate shows, toggles it.
  ViewRig rig;
  rig.Create(0x0D);
  std::vector<orvo::ui::MenuChoice> menus;
  orvo::ui::SetMenuChooser([&](const orvo::ui::MenuChoice& choice) {
    menus.push_back(choice);
    return ID_DISPLAY_FRAME_RATE;
  });
  for (bool expected : {true, false}) {
    rig.view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
    EXPECT_TRUE(PumpUntil([&] { return rig.view->IsOption(OPTION_FRAME_RATE) == expected; }));
  }
  orvo::test::InstallDefaultMenuChooser();
  ASSERT_EQ(menus.size(), 2u);
  ASSERT_EQ(menus[0].items.size(), 1u);
  EXPECT_EQ(menus[0].items[0].id, ID_DISPLAY_FRAME_RATE);
  EXPECT_EQ(menus[0].items[0].text, L"Display Frame Rate");
  EXPECT_FALSE(menus[0].items[0].checked);
  EXPECT_TRUE(menus[1].items[0].checked);
  EXPECT_EQ(menus[0].owner, rig.hwnd());
  EXPECT_EQ(rig.cell.Count(WM_VIEW_LBUTTONDOWN), 2);
}

}  // namespace
