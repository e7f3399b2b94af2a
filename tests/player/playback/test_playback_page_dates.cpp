// The playback page when the operator picks a date in the calendar against
// the recorder fake: the running day stops, its late pictures do not take
// the picked date back, the picked day plays, and the refresh that follows
// leaves the operator's playback alone.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/fake_recorder.h"
#include "player/core/player_messages.h"
#include "player/playback/playback_dlg.h"
#include "player/playback/views/playback_wnd.h"
#include "tests/player/playback/playback_page_rig.h"
#include "tests/player/playback/search_rig.h"
#include "tests/support/test_dates.h"

namespace orvo::test {
namespace {

constexpr int32_t kMarch4 = 1709510400;  // 2024-03-04 00:00 UTC
constexpr int32_t kMarch5 = kMarch4 + 86400;
constexpr int32_t kMarch6 = kMarch5 + 86400;
constexpr int32_t kOneOClock = 13 * 3600;

// A JPEG recording of 13:00 to 13:01 on March 4 and 13:00 to 13:10 on
// March 5.
SyntheticRecording MakeRecording() {
  RecordingOptions options;
  options.video = false;
  options.stretches = {{kMarch4 + kOneOClock, kMarch4 + kOneOClock + 60, false},
                       {kMarch5 + kOneOClock, kMarch5 + kOneOClock + 600, false}};
  return SyntheticRecording(options);
}

class PlaybackPageDateTest : public PlaybackPageRig {
 protected:
  // A JPEG recorder whose clock reads `clock`, playing five pictures a
  // second.
  static RecorderOptions JpegRecorder(int32_t clock) {
    RecorderOptions options;
    options.kind = 1;
    options.clock = clock;
    options.recordCfg = "r_mode_r=normal&r_vs_r=jpeg0&r_fr_s=5\n";
    return options;
  }
  // The page over the one camera "Hall" of a recorder whose clock reads
  // `clock`, chosen.
  CPlaybackDlg& ChooseHall(int32_t clock) {
    recorder_.emplace(recording_, JpegRecorder(clock));
    recorder_->ServeOn(camera_);
    AddCamera(RecorderCamera(L"Hall", camera_.port()));
    CPlaybackDlg& page = Page();
    Choose(page, 0);
    return page;
  }
  static bool IsDate(const SYSTEMTIME& t, const SYSTEMTIME& date) {
    return t.wYear == date.wYear && t.wMonth == date.wMonth && t.wDay == date.wDay;
  }

  const SyntheticRecording recording_ = MakeRecording();
  std::optional<FakeRecorder> recorder_;
  FakeHttpCamera camera_;  // stops before the recorder goes
};

// The program's JPEG view plays March 5 when March 4 is picked.
TEST_F(PlaybackPageDateTest, APickedDateStopsTheRunningDayWhosePicturesNoLongerMoveTheSelection) {
  CPlaybackDlg::SetViewFactory(nullptr);
  CPlaybackDlg& page = ChooseHall(kMarch5 + kOneOClock + 1500);
  const auto view = [&] { return page.View() ? dynamic_cast<CPlaybackWnd*>(page.View()->Window()) : nullptr; };
  const auto pictures = [&] {
    CPlaybackWnd* shown = view();
    if (!shown) return uint64_t{0};
    std::lock_guard lock(shown->Shared()->mutex);
    return shown->Shared()->picturesTaken;
  };
  ASSERT_TRUE(Wait([&] { return page.IsFrameShown(); }));  // the newest slot's picture

  // Play from 13:00: ten minutes of pictures.
  page.SendMessage(WM_TIMELINE_SELECT, 0, 0);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
  const uint64_t before = pictures();
  ASSERT_TRUE(Wait([&] { return pictures() >= before + 3; }));
  ASSERT_EQ(page.PlaybackState(), PLAYBACK_PLAYING);

  // The month stays unanswered for now, so only the running day can act.
  recorder_->SetFault(RecorderRequest::Month, RecorderFault::Stall);
  const SYSTEMTIME march4 = MakeDate(2024, 3, 4);
  ASSERT_NO_FATAL_FAILURE(Pick(page, march4));
  EXPECT_EQ(page.PlaybackState(), PLAYBACK_STOPPED);
  // A picture of March 5 the view took before the stop still tells the page.
  page.SendMessage(WM_PLAYBACK_FRAME_SHOWN);
  ASSERT_TRUE(IsDate(page.Selected(), march4));
  EXPECT_EQ(page.DateCaption(), CString(L"2024-03-04"));
  // Well inside the ten seconds after which the unanswered month would stop
  // the page as a failed search.
  EXPECT_TRUE(PumpUntil([&] { return page.View()->ThreadsIdle(); }, std::chrono::seconds(5)));

  // The next month answer asks for the picked day, whose answer shows its
  // picture.
  recorder_->SetFault(RecorderRequest::Month, RecorderFault::None);
  page.Search().OnRefreshTimer();
  ASSERT_TRUE(Wait([&] { return view()->GetCurrentFrameTime() / 86400 == kMarch4 / 86400; }));
  const auto dayRequests = [&](int32_t day) {
    return camera_.RequestCount("/user/nph-2dbcmd.cgi?cmd=get_day&daysec=" + std::to_string(day) + "&type=1");
  };
  EXPECT_GE(dayRequests(kMarch4), 1);
  EXPECT_EQ(dayRequests(kMarch5), 1);  // only the one the camera's choice asked
  EXPECT_TRUE(Wait([&] { return UtcSeconds(page.Selected()) == view()->GetCurrentFrameTime(); }));
}

// The recorder's own day (March 6) holds nothing, so no day answer follows
// the choice of the camera; the operator picks March 5 and plays it.
TEST_F(PlaybackPageDateTest, TheRefreshAfterAPickedDayLeavesThePlaybackAlone) {
  CPlaybackDlg& page = ChooseHall(kMarch6 + kOneOClock);
  ASSERT_TRUE(Wait([&] { return page.Search().Block().MonthDayStarts[5] == kMarch5; }));
  ASSERT_TRUE(g_log.playedBlocks.empty());

  ASSERT_NO_FATAL_FAILURE(Pick(page, MakeDate(2024, 3, 5)));
  ASSERT_TRUE(Wait([] { return !g_log.playedTimes.empty(); }));
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
  ASSERT_EQ(page.PlaybackState(), PLAYBACK_PLAYING);

  // The refresh: month and day again, whose answer fills the timelines.
  page.DayGraphControl().ClearLine();
  page.Search().OnRefreshTimer();
  ASSERT_TRUE(Wait([&] {
    const std::vector<int> hours = SearchRig::Values(page.DayGraphControl());
    return hours.size() == 24 && hours[13] > 0;
  }));
  EXPECT_TRUE(g_log.playedBlocks.empty());
  EXPECT_EQ(g_log.playedTimes.size(), 1u);
  EXPECT_EQ(g_log.plays, 1);
  EXPECT_EQ(page.PlaybackState(), PLAYBACK_PLAYING);
}

}  // namespace
}  // namespace orvo::test
