// The playback page with its own views against the camera simulator's
// recorders: for a JPEG and a video recorder, each reached directly and
// through the relay server, choosing the camera finds the recorded days
// and plays the newest slot; play shows pictures in order at the speed
// chosen, stop ends it, and the steps show the neighbouring seconds.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "player/core/camera_command_line.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/playback_dlg.h"
#include "player/playback/views/playback_wnd2.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"
#include "rigs/playback_sim_page_rig.h"
#include "tests/player/playback/playback_view_rig.h"
#include "tests/player/playback/search_rig.h"
#include "tests/support/controls_fixture.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace orvo::test {
namespace {

constexpr int32_t kMarch5 = 1709596800;           // 2024-03-05 00:00 UTC
constexpr int32_t kSimNow = kMarch5 + 12 * 3600 + 1800;  // the recorders' clock: 12:30
// The simulator's recordings of the day: 08:00-08:10, 12:00-12:05 (marked)
// and the quarter of an hour before its clock.
constexpr int32_t kMorning = kMarch5 + 8 * 3600;
constexpr int32_t kNewestSlot = kSimNow - 10;

// Both recorder kinds record five pictures a second (the JPEG recorder's
// configured rate, the video recorder's time stamps), so a picture is due
// every 200 ms / speed.
constexpr double kPictureMsAtSpeedOne = 200.0;

struct SimCase {
  const char* name;
  const wchar_t* camera;  // the simulator's camera name
  bool video;
  // The JPEG view asks the recorder over HTTP only: a JPEG recorder behind
  // the relay server is searched through it but plays nothing.
  bool plays;
  // The cameras' MACs without colons, as the device manager passes on the
  // account service's (the relay server must still find the recorder).
  bool macWithoutColons = false;
};

const SimCase kCases[] = {
    {"JpegDirect", L"Sim MJPEG 1", false, true},
    {"VideoDirect", L"Sim H.264 1", true, true},
    {"VideoThroughRelay", L"Sim relay 1", true, true},
    {"JpegThroughRelay", L"Sim relay 2", false, false},
    {"JpegThroughRelayNamedByTheDeviceManager", L"Sim relay 2", false, false, true},
};

class PlaybackWithSimulator : public testing::TestWithParam<SimCase> {
 protected:
  static void SetUpTestSuite() {
    // The player's settings, with the English module for the page's texts.
    app_ = new PlayerAppSettings;
    app_->m_strProgramFolder = L"" ORVO_BIN_DIR "/";
    app_->m_strLanguageCode = L"en";
    sim_ = new SimCameras({.mjpegCameras = 1, .h264Cameras = 1, .relayCameras = 2, .rtspCameras = 0,
                           .width = 160, .height = 96, .now = kSimNow});
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
    delete app_;
    app_ = nullptr;
  }

  void SetUp() override {
    Json::Value commandLine = sim_->CommandLine();
    if (GetParam().macWithoutColons) {
      for (Json::Value& camera : commandLine["Cameras"]) {
        std::string mac = camera["MacAddress"].asString();
        mac.erase(std::remove(mac.begin(), mac.end(), ':'), mac.end());
        camera["MacAddress"] = mac;
      }
    }
    ASSERT_TRUE(rig_.Open(commandLine));
  }

  CPlaybackDlg& page() { return rig_.page(); }
  void Choose(const wchar_t* name) { EXPECT_TRUE(rig_.Choose(name)) << "no row for the camera"; }
  void Click(UINT id) { rig_.Click(id); }
  void SetSpeedPosition(int position) {
    page().SpeedSlider().SetPos(position);
    page().SendMessage(WM_BITMAPSLIDER_MOVED);
  }
  CPlaybackWnd* View() const { return rig_.View(); }
  uint64_t Pictures() const { return rig_.Pictures(); }
  bool WaitForPictures(uint64_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return PumpUntil([&] { return Pictures() >= count; }, limit);
  }
  bool WaitUntilIdle() { return PumpUntil([&] { return rig_.ThreadsIdle(); }, std::chrono::seconds(30)); }
  int32_t ShownTime() const { return rig_.ShownTime(); }
  // The page as it shows now, and the recording colour in the middle of
  // its view area (-1: none, e.g. blank).
  QImage Grab() {
    page().UpdateWindow();
    return page().widget()->grab().toImage();
  }
  int ShownColour() {
    const CButtonInfo& area = page().Record(0);
    return RecordingColourOf(Grab().pixel(area.m_x + area.m_width / 2, area.m_y + area.m_height / 2));
  }
  // The page shows the picture of `time`: the view's last picture, the
  // page's selected time and the colour of that second.
  void ExpectShowing(int32_t time) {
    EXPECT_EQ(ShownTime(), time);
    EXPECT_EQ(UtcSeconds(page().Selected()), time);
    EXPECT_TRUE(PumpUntil([&] { return ShownColour() == time % 4; })) << "colour " << ShownColour();
  }
  // One step; waits for its picture.
  void Step(UINT id) {
    const uint64_t before = Pictures();
    Click(id);
    ASSERT_TRUE(WaitForPictures(before + 1));
    ASSERT_TRUE(WaitUntilIdle());
  }

  static PlayerAppSettings* app_;
  static SimCameras* sim_;
  PlaybackSimPageRig rig_;
};

PlayerAppSettings* PlaybackWithSimulator::app_ = nullptr;
SimCameras* PlaybackWithSimulator::sim_ = nullptr;

TEST_P(PlaybackWithSimulator, PlaysStepsAndFollowsTheSpeed) {
  const SimCase& c = GetParam();
  ASSERT_EQ(page().CameraList().GetItemCount(), 4);  // the RTSP camera keeps no recordings
  Choose(c.camera);

  // The search: the recorder's kind chose the view, the month marks the
  // three recorded days, the day fills the timelines, and the newest slot
  // is asked for.
  std::vector<int> hours(24, 0);
  hours[8] = 50;
  hours[12] = 100;
  ASSERT_TRUE(PumpUntil([&] { return SearchRig::Values(page().DayGraphControl()) == hours; },
                        std::chrono::seconds(30)));
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(dynamic_cast<CPlaybackWnd2*>(View()) != nullptr, c.video);
  for (int day : {3, 4, 5}) EXPECT_EQ(page().Search().Block().MonthDayStarts[day], kMarch5 - (5 - day) * 86400);
  ASSERT_TRUE(WaitUntilIdle());
  if (!c.plays) {
    // The request's end reaches the page: stopped, not busy, and why,
    // written over the view area (white, at its bottom right).
    EXPECT_TRUE(PumpUntil([&] { return page().Search().StatusTextId() == IDS_PLAYBACK_CONNECTION_FAILED; }));
    EXPECT_FALSE(page().BusyAnimation().IsPlaying());
    EXPECT_EQ(Pictures(), 0u);
    EXPECT_TRUE(View()->widget()->isHidden());
    const QImage shown = Grab();
    SaveScreenshot(shown, (std::string("playback_sim_") + c.name).c_str());
    const CButtonInfo& area = page().Record(0);
    int white = 0;
    for (int y = area.m_y + area.m_height - 25; y < area.m_y + area.m_height - 4; ++y)
      for (int x = area.m_x + area.m_width - 229; x < area.m_x + area.m_width - 4; ++x)
        white += (shown.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(white, 20);
    // Play asks again, with the view in its place.
    Click(IDC_PLAYBACK_PLAY);
    EXPECT_FALSE(View()->widget()->isHidden());
    return;
  }
  ASSERT_TRUE(WaitForPictures(1));
  ExpectShowing(kNewestSlot);

  // Play from 08:00, chosen on the timelines, fast: pictures come in
  // order, faster than the slowest speed could bring them.
  page().SendMessage(WM_TIMELINE_SELECT, 1, 8);
  page().SendMessage(WM_TIMELINE_SELECT, 0, 0);
  SetSpeedPosition(7);
  Click(IDC_PLAYBACK_PLAY);
  ASSERT_EQ(page().PlaybackState(), PLAYBACK_PLAYING);
  constexpr int kFast = 12;
  uint64_t counted = Pictures();
  const double slowestMs = kPictureMsAtSpeedOne / SpeedOfSliderPosition(1);
  EXPECT_TRUE(WaitForPictures(counted + kFast, std::chrono::milliseconds(static_cast<int>(kFast * slowestMs))));
  EXPECT_GE(ShownTime(), kMorning);
  EXPECT_LT(ShownTime(), kMorning + 600);
  EXPECT_EQ(UtcSeconds(page().Selected()) / 10, ShownTime() / 10);  // the cursors follow
  EXPECT_NE(ShownColour(), -1);

  // The slowest speed: from the change on, the first picture may come at
  // once, each further one at least its paced time after the one before
  // (a load only adds to that).
  const auto changed = std::chrono::steady_clock::now();
  SetSpeedPosition(1);
  counted = Pictures();
  constexpr int kSlow = 3;
  ASSERT_TRUE(WaitForPictures(counted + 1 + kSlow));
  const double passedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - changed).count();
  EXPECT_GE(passedMs, (kSlow - 1) * slowestMs);

  // Stop: the stream ends and the page is stopped.
  Click(IDC_PLAYBACK_STOP);
  EXPECT_EQ(page().PlaybackState(), PLAYBACK_STOPPED);
  ASSERT_TRUE(WaitUntilIdle());
  const int32_t stopped = ShownTime();
  ExpectShowing(stopped);
  SaveScreenshot(Grab(), (std::string("playback_sim_") + c.name).c_str());

  // Steps, a second at a time. (The video view would first show the start
  // of the shown second, but the newest slot's picture left a queued
  // frame, so it goes on to the next second at once.)
  const int32_t first = stopped + 1;
  Step(IDC_PLAYBACK_STEP_FORWARD);
  ExpectShowing(first);
  Step(IDC_PLAYBACK_STEP_FORWARD);
  ExpectShowing(first + 1);
  Step(IDC_PLAYBACK_STEP_BACKWARD);
  ExpectShowing(first);
  EXPECT_EQ(page().PlaybackState(), PLAYBACK_STOPPED);
}

INSTANTIATE_TEST_SUITE_P(RecorderKinds, PlaybackWithSimulator, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SimCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvo::test
