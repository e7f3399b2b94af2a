// The camera simulator's command line names cameras the player can read.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/language_string_ids.h"
#include "peers/ptz_cgi.h"
#include "platform/ui/window/surface.h"
#include "player/core/camera_command_line.h"
#include "player/core/player_app_settings.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "rigs/live_page_rig.h"
#include "rigs/test_window.h"
#include "tests/player/liveview/liveview_wnd2_rig.h"
#include "tests/support/menu_chooser.h"
#include "tools/orvo-sim/sim_camera.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace {

struct Collected : CameraListBuilder {
  std::vector<std::vector<CString>> cameras;
  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString&) override {
    cameras.emplace_back(fields, fields + kCameraFieldCount);
  }
};

TEST(SimCameras, CommandLineNamesEveryCameraAndTheMotionJpegAndRtspOnesStream) {
  SimCameras sim({.mjpegCameras = 1, .h264Cameras = 1, .relayCameras = 1, .rtspCameras = 1, .width = 64, .height = 48});
  Json::StreamWriterBuilder writer;
  const CString line(Json::writeString(writer, sim.CommandLine()).c_str());
  Collected collected;
  CString language;
  ASSERT_EQ(ParsePlayerCommandLine(line, &collected, &language), 1);
  ASSERT_EQ(collected.cameras.size(), 4u);
  EXPECT_STREQ(collected.cameras[2][19].GetString(), L"yes") << "the relay camera";
  EXPECT_STRNE(collected.cameras[2][9].GetString(), L"0");

  orvo::test::TestWindow cell;
  cell.MoveWindow(0, 0, 64, 48);
  cell.ShowWindow(SW_SHOW);
  CLiveviewWnd view;
  view.SetConnection(collected.cameras[0][1], collected.cameras[0][2], L"0", 1, 0x0D, CameraRecord{}, L"http", L"", 0);
  view.Create(L"LiveviewWnd", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 64, 48}, &cell, 106);
  view.Play();
  EXPECT_TRUE(orvo::test::PumpUntil([&] {
    auto surface = orvo::ui::SurfaceOf(view.GetSafeHwnd());
    std::lock_guard lock(surface->lock());
    const QRgb p = surface->image().pixel(32, 20);
    // One of the simulator's colours, not the white of a view without picture.
    const int high = std::max({qRed(p), qGreen(p), qBlue(p)}), low = std::min({qRed(p), qGreen(p), qBlue(p)});
    return high - low > 80;
  }));
  view.DestroyWindow();

  // The RTSP camera's HTTP stream answers 404; the H.264 view falls back to
  // RTSP and decodes pictures.
  const auto& rtsp = collected.cameras[3];
  CameraRecord record;
  record.UserId = rtsp[4];
  record.Password = rtsp[5];
  CLiveviewWnd2 h264;
  h264.SetConnection(rtsp[1], rtsp[2], rtsp[3], 1, 0x0D, record, L"http", L"", 0);
  h264.CreateEx(0, L"LiveviewWnd2", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 64, 48}, &cell, 106);
  h264.SetCredentials(record.UserId, record.Password);
  h264.Play();
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return h264.Renderer() != nullptr; }));
  EXPECT_EQ(h264.Scheme(), L"rtsp");
  h264.DestroyWindow();
}

// The records the player makes of the simulator's command line.
struct Records : CameraListBuilder {
  CameraRecord* head = nullptr;
  bool parsed = false;
  explicit Records(const SimCameras& sim) {
    CString language;
    Json::StreamWriterBuilder writer;
    parsed =
        ParsePlayerCommandLine(CString(Json::writeString(writer, sim.CommandLine()).c_str()), this, &language) == 1;
  }
  ~Records() { FreeCameraList(&head); }
  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override {
    AppendCameraRecord(&head, NewCameraRecord(fields, relayEnabled));
  }
};

// Every camera-control button of the live page reaches a simulated camera,
// directly and through the simulated relay server.
TEST(SimCameras, EveryCameraControlButtonReachesTheSimulatedCamera) {
  SimCameras sim({.mjpegCameras = 0, .h264Cameras = 1, .relayCameras = 1, .rtspCameras = 0, .width = 64, .height = 48});
  Records records(sim);
  ASSERT_TRUE(records.parsed);
  ASSERT_TRUE(records.head && records.head->Next);
  orvo::test::LivePageRig rig;
  rig.Open();
  // Menus answer their first item: preset 1, the first named output.
  orvo::ui::SetMenuChooser([](const orvo::ui::MenuChoice& choice) { return choice.items.at(0).id; });
  const UINT buttons[] = {IDC_TILT_UP,    IDC_TILT_DOWN, IDC_PAN_LEFT,   IDC_PAN_RIGHT, IDC_ZOOM_IN,   IDC_ZOOM_OUT,
                          IDC_FOCUS_NEAR, IDC_FOCUS_FAR, IDC_PRESET_SET, IDC_PRESET_GO, IDC_AUX_OUTPUT};
  // Each press one request, the output button two (names, then the output).
  const std::size_t expected = std::size(buttons) + 1;
  for (CameraRecord* record = records.head; record; record = record->Next) {
    rig.cell(0).m_pRecord = record;
    rig.page->SendMessage(WM_TILE_SELECTED, 0, reinterpret_cast<LPARAM>(record));
    const auto arrived = [&] {
      return IsYes(record->UseStreamingServer)
                 ? sim.Relay()->Messages().size()
                 : static_cast<std::size_t>(sim.HttpCamera(0).RequestCount(orvo::test::kPtzCgiPath));
    };
    for (const UINT id : buttons) {
      EXPECT_TRUE(rig.page->Button(id)->IsWindowEnabled()) << id;
      const std::size_t before = arrived();
      rig.Click(id);
      EXPECT_TRUE(orvo::test::PumpUntil([&] { return arrived() > before; })) << id;
    }
    EXPECT_TRUE(orvo::test::PumpUntil([&] { return arrived() == expected; })) << arrived();
  }
  orvo::test::InstallDefaultMenuChooser();
  rig.cell(0).m_pRecord = nullptr;
}

// An H.264 view in `cell` playing the simulated camera of `record`, as
// the camera cell sets it up.
void PlayOn(CLiveviewWnd2& view, CameraRecord& record, orvo::test::TestWindow& cell) {
  view.SetConnection(record.Url, record.Port, record.RtspPort, 1, 0x0D, record, L"http", record.StreamingServerIP,
                     static_cast<int>(std::wcstol(record.StreamingServerPort.GetString(), nullptr, 10)));
  view.CreateEx(0, L"LiveviewWnd2", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 64, 48}, &cell, 106);
  view.SetCredentials(record.UserId, record.Password);
  view.Play();
}

// The storage status of a simulated H.264 camera shows on its view, asked
// directly of the camera and, for a relay camera, through the relay server.
// It is asked once per stream, and the simulated stream repeats its
// parameter sets, each time making a new renderer: the text stays on it.
TEST(SimCameras, StorageStatusShowsDirectlyAndThroughTheRelay) {
  SimCameras sim({.mjpegCameras = 0, .h264Cameras = 1, .relayCameras = 1, .rtspCameras = 0, .width = 64, .height = 48});
  Records records(sim);
  ASSERT_TRUE(records.parsed);
  CString expected;
  {
    LanguageModuleScope module;
    expected.LoadString(IDS_LANG_INSERT_SD_CARD);
  }
  ASSERT_FALSE(expected.IsEmpty());
  orvo::test::TestWindow cell;
  int cameras = 0;
  for (CameraRecord* record = records.head; record; record = record->Next, ++cameras) {
    CLiveviewWnd2 view;
    PlayOn(view, *record, cell);
    const auto storageLine = [](const std::shared_ptr<UMC::VideoRender>& renderer) {
      return std::wstring(renderer->OverlaySnapshot().textLine[3]);
    };
    std::shared_ptr<UMC::VideoRender> shown;
    EXPECT_TRUE(orvo::test::PumpUntil([&] {
      shown = view.Renderer();
      return shown && storageLine(shown) == expected.GetString();
    })) << record->Name.GetString();
    EXPECT_TRUE(orvo::test::PumpUntil([&] {
      auto renderer = view.Renderer();
      return renderer && renderer != shown;
    })) << record->Name.GetString()
        << ": the parameter sets come again";
    EXPECT_EQ(storageLine(view.Renderer()), expected.GetString()) << record->Name.GetString();
    shown.reset();
    view.DestroyWindow();
  }
  EXPECT_EQ(cameras, 2);
  EXPECT_TRUE(IsYes(records.head->Next->UseStreamingServer));
}

// The operator zooms into a simulated camera's view; the camera sends its
// parameter sets again with its next key frame and the view gets a new
// renderer, which shows the same zoom while the view still counts itself
// zoomed.
TEST(SimCameras, TheOperatorsZoomStaysWhenTheParameterSetsComeAgain) {
  SimCameras sim({.mjpegCameras = 0, .h264Cameras = 1, .relayCameras = 0, .rtspCameras = 0, .width = 64, .height = 48});
  Records records(sim);
  ASSERT_TRUE(records.parsed && records.head);
  orvo::test::TestWindow cell;
  CLiveviewWnd2 view;
  PlayOn(view, *records.head, cell);
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return view.Renderer() != nullptr; }));
  orvo::test::DragMouse(view.GetSafeHwnd(), {40, 30}, {8, 6});
  const auto zoomOf = [](const std::shared_ptr<UMC::VideoRender>& renderer) {
    const RenderOverlayState overlay = renderer->OverlaySnapshot();
    return std::vector<int>{overlay.zoomRect[0], overlay.zoomRect[1], overlay.zoomRect[2], overlay.zoomRect[3],
                            overlay.zoom};
  };
  const std::vector<int> zoomed{8, 6, 40, 30, 1};
  std::shared_ptr<UMC::VideoRender> shown = view.Renderer();
  EXPECT_EQ(zoomOf(shown), zoomed);
  EXPECT_TRUE(orvo::test::PumpUntil([&] {
    auto renderer = view.Renderer();
    return renderer && renderer != shown;
  })) << "the parameter sets come again";
  shown.reset();
  EXPECT_EQ(zoomOf(view.Renderer()), zoomed);
  EXPECT_EQ(view.ZoomState(), 1);
  view.DestroyWindow();
}

}  // namespace

namespace {

// A simulated camera's live pictures, painted as its stream paints them.
class SimPicture {
 public:
  explicit SimPicture(sim::SimCamera& camera) : camera_(camera), frame_(av_frame_alloc()) {
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = kWidth;
    frame_->height = kHeight;
    av_frame_get_buffer(frame_, 0);
  }
  ~SimPicture() { av_frame_free(&frame_); }
  // The upper half of the picture now (the scene; the labels are below).
  std::string Scene() {
    camera_.PaintLive(frame_, std::chrono::system_clock::now(), shown_);
    std::string rows;
    for (int y = 0; y < kHeight / 2; ++y)
      rows.append(reinterpret_cast<const char*>(frame_->data[0] + y * frame_->linesize[0]), kWidth);
    return rows;
  }
  static constexpr int kWidth = 160, kHeight = 96;

 private:
  sim::SimCamera& camera_;
  AVFrame* frame_;
  std::string shown_;
};

}  // namespace

// Cameras tell themselves apart, and camera control moves the picture:
// moves and zooms over HTTP and through the relay alike, presets go back to
// the stored view.
TEST(SimCameras, PicturesDifferByCameraAndFollowCameraControl) {
  sim::SimCamera first(1, "Sim H.264 1", "02:00:00:00:00:01", SimPicture::kWidth, SimPicture::kHeight, false);
  sim::SimCamera second(2, "Sim H.264 2", "02:00:00:00:00:02", SimPicture::kWidth, SimPicture::kHeight, false);
  SimPicture picture(first);
  const std::string start = picture.Scene();
  EXPECT_NE(start, SimPicture(second).Scene());

  first.TakeCgiQuery("camera=1&presetn=3&preset=set", "HTTP");
  const std::function<void()> commands[] = {
      [&] { first.TakeCgiQuery("camera=1&move=right&movetime=50", "HTTP"); },
      [&] { first.TakeCgiQuery("camera=1&zoom=in&movetime=50", "HTTP"); },
      [&] { first.TakeRelayWord("Up", 50); },
      [&] { first.TakeRelayWord("Zoom_Out", 80); },
  };
  for (std::size_t i = 0; i < std::size(commands); ++i) {
    commands[i]();
    EXPECT_TRUE(orvo::test::PumpUntil([&] { return picture.Scene() != start; })) << "command " << i;
    // Back to the stored view, by either route.
    if (i % 2 == 0)
      first.TakeCgiQuery("camera=1&presetn=3&preset=goto", "HTTP");
    else
      first.TakeRelayWord("Preset_Go3", 50);
    EXPECT_TRUE(orvo::test::PumpUntil([&] { return picture.Scene() == start; })) << "command " << i;
  }
}

// The demo's events, power report and storage status come and go over two
// minutes; the tests' cameras hold them still.
TEST(SimCameras, StatusChangesOnlyOnTheDemoSchedule) {
  const sim::SimCamera demo(3, "Sim H.264 3", "02:00:00:00:00:03", 16, 16, true);
  const sim::SimCamera still(3, "Sim H.264 3", "02:00:00:00:00:03", 16, 16, false);
  std::set<std::string> events;
  std::set<bool> power;
  std::set<uint32_t> codes;
  const int64_t start = 1797235200;  // 2026-12-14 00:00 UTC
  for (int64_t t = start; t < start + 120; ++t) {
    events.insert(demo.EventText(t));
    power.insert(demo.PowerReported(t));
    codes.insert(demo.StorageCode(t));
    EXPECT_EQ(still.EventText(t), "IO0:0 M0:1");
    EXPECT_TRUE(still.PowerReported(t));
    EXPECT_EQ(still.StorageCode(t), 1u);
  }
  EXPECT_EQ(events, (std::set<std::string>{"IO0:0 M0:0", "IO0:0 M0:1", "IO0:1 M0:0", "IO0:1 M0:1"}));
  EXPECT_EQ(power.size(), 2u);
  EXPECT_EQ(codes, (std::set<uint32_t>{0, 1, 3}));
}
