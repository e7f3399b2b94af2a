// The playback page against the recorder fake: choosing a camera runs the
// search and fills the page; the play state follows the current request.
// The views are not part of this page: a recording view stands in for
// them and notes what the page asked (playback_page_rig.h).
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "peers/fake_recorder.h"
#include "peers/fake_relay_server.h"
#include "platform/ui/window/virtual_keys.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/player_messages.h"
#include "player/playback/playback_dlg.h"
#include "player/playback/views/playback_shared.h"
#include "player/playback/views/playback_wnd.h"
#include "rigs/test_window.h"
#include "tests/player/playback/playback_page_rig.h"
#include "tests/player/playback/search_rig.h"
#include "tests/support/controls_fixture.h"
#include "tests/support/test_dates.h"

namespace orvo::test {
namespace {

constexpr int32_t kMarch5 = 1709596800;  // 2024-03-05 00:00 UTC
constexpr int32_t kClock = kMarch5 + 13 * 3600 + 25 * 60;

SyntheticRecording MakeRecording() {
  RecordingOptions options;
  options.video = false;
  options.stretches = {{kMarch5 + 3600, kMarch5 + 3600 + 30, false},
                       {kMarch5 + 13 * 3600 + 1200, kMarch5 + 13 * 3600 + 1220, true}};
  return SyntheticRecording(options);
}

RecorderOptions Recorder() {
  RecorderOptions options;
  options.clock = kClock;
  return options;
}

// The page over the recording of "Hall".
class PlaybackPageTest : public PlaybackPageRig {
 protected:
  // A page that shows the recorded day of its one camera, "Hall".
  CPlaybackDlg& PageShowingHall() {
    recorder_.ServeOn(camera_);
    AddCamera(RecorderCamera(L"Hall", camera_.port()));
    CPlaybackDlg& page = Page();
    Choose(page, 0);
    EXPECT_TRUE(Wait([] { return !g_log.playedBlocks.empty(); }));
    return page;
  }

  const SyntheticRecording recording_ = MakeRecording();
  FakeRecorder recorder_{recording_, Recorder()};
  FakeHttpCamera camera_;  // stops before the recorder goes
};

TEST(PlaybackSpeed, SliderPositionsMapToSpeeds) {
  const double speeds[] = {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
  for (int position = 1; position <= 7; ++position)
    EXPECT_EQ(SpeedOfSliderPosition(position), speeds[position - 1]) << position;
}

TEST_F(PlaybackPageTest, ChoosingACameraShowsItsRecordedDay) {
  const SyntheticRecording recording = MakeRecording();
  FakeRecorder recorder(recording, Recorder());
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  CameraRecord unnamed = RecorderCamera(L"", camera.port());
  CameraRecord live = RecorderCamera(L"Live only", camera.port());
  live.PlaybackSupport = L"false";
  AddCamera(unnamed);
  AddCamera(live);
  AddCamera(RecorderCamera(L"Hall", camera.port()));
  CPlaybackDlg& page = Page();
  ASSERT_EQ(page.CameraList().GetItemCount(), 1);  // only the named camera that keeps recordings
  EXPECT_EQ(page.CameraList().GetItemText(0, 0), CString(L"Hall"));

  Choose(page, 0);
  ASSERT_TRUE(Wait([] { return !g_log.playedBlocks.empty(); }));
  // The clock chose the video view, which got the credentials.
  EXPECT_EQ(g_log.kinds, std::vector<int32_t>{RECORDER_KIND_VIDEO});
  EXPECT_EQ(g_log.user, CString(L"admin"));
  EXPECT_EQ(g_log.password, CString(L"secret"));
  EXPECT_EQ(g_log.caption, CString(L"Hall"));
  // The recorder's date; the month marks the recorded day; the day fills
  // both graphs.
  EXPECT_EQ(page.DateCaption(), CString(L"2024-03-05"));
  // The date field below the caption writes the day the same way.
  CString fieldText;
  page.DatePickerControl().GetEditCtrl()->GetWindowText(fieldText);
  EXPECT_EQ(std::wstring(fieldText.GetString()), std::wstring(page.DateCaption().GetString()));
  EXPECT_EQ(page.Search().Block().MonthDayStarts[5], kMarch5);
  EXPECT_EQ(page.Search().Block().MonthDayStarts[4], 0);
  std::vector<int> day(24, 0);
  day[1] = 50;
  day[13] = 100;
  EXPECT_EQ(SearchRig::Values(page.DayGraphControl()), day);
  EXPECT_EQ(SearchRig::Values(page.HourGraphControl())[120], 100);
  EXPECT_EQ(g_log.playedBlocks.front(), kMarch5 + 13 * 3600 + 1210);
  // The new view took the slider's speed.
  EXPECT_EQ(g_log.speed, 1.0);
  // Busy until the view shows the first picture.
  EXPECT_TRUE(page.BusyAnimation().IsPlaying());

  page.SpeedSlider().SetPos(7);
  page.SendMessage(WM_BITMAPSLIDER_MOVED);
  EXPECT_EQ(g_log.speed, 8.0);

  // The timelines draw it: recorded hours and slots in the bar colour,
  // marked ones in the full-bar colour, one bar of 15 pixels an hour.
  page.UpdateWindow();
  const QImage shown = page.widget()->grab().toImage();
  SaveScreenshot(shown, "playback_page");
  const CButtonInfo& dayRow = page.Record(11);
  const CButtonInfo& hourRow = page.Record(12);
  const auto dayBar = [&](int hour) { return shown.pixel(dayRow.m_x + 15 * hour + 7, dayRow.m_y + 5) & 0xFFFFFF; };
  EXPECT_EQ(dayBar(1), 0x53A0E2u);   // RGB(83, 160, 226)
  EXPECT_EQ(dayBar(13), 0x114EABu);  // RGB(17, 78, 171)
  EXPECT_NE(dayBar(5), 0x53A0E2u);
  EXPECT_EQ(shown.pixel(hourRow.m_x + 121, hourRow.m_y + 5) & 0xFFFFFF, 0x114EABu);
  EXPECT_NE(shown.pixel(hourRow.m_x + 100, hourRow.m_y + 5) & 0xFFFFFF, 0x114EABu);
}

// Whether or not the recorder's day holds a slot to play, the view the
// clock answer makes plays at the speed the slider shows.
TEST_F(PlaybackPageTest, ANewViewStartsAtTheSlidersSpeed) {
  recorder_.ServeOn(camera_);
  RecorderOptions nextDay = Recorder();
  nextDay.clock = kMarch5 + 86400 + 3600;  // March 6: nothing recorded
  FakeRecorder nothingToday(recording_, nextDay);
  FakeHttpCamera otherCamera;
  nothingToday.ServeOn(otherCamera);
  AddCamera(RecorderCamera(L"Hall", camera_.port()));
  AddCamera(RecorderCamera(L"Yard", otherCamera.port()));
  CPlaybackDlg& page = Page();
  page.SpeedSlider().SetPos(7);
  page.SendMessage(WM_BITMAPSLIDER_MOVED);  // no view yet: nothing to tell

  struct Case {
    const char* name;
    std::size_t playedBlocks;  // so far: the newest slot of a recorded day
  };
  const Case cases[] = {{"recorded day", 1}, {"day without recordings", 1}};
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    SCOPED_TRACE(cases[row].name);
    g_log.speed = 0;
    Choose(page, row);
    ASSERT_TRUE(Wait([&] {
      return g_log.kinds.size() == static_cast<std::size_t>(row + 1) &&
             page.Search().Block().MonthDayStarts[5] == kMarch5 && g_log.playedBlocks.size() == cases[row].playedBlocks;
    }));
    EXPECT_EQ(g_log.speed, 8.0);
  }
}

// A click on the date picker's button opens its calendar, in which the
// recorded days are bold.
TEST_F(PlaybackPageTest, TheDateButtonOpensTheCalendarWithTheRecordedDaysBold) {
  CPlaybackDlg& page = PageShowingHall();
  const CButtonInfo& picker = page.Record(13);
  const QPoint at(picker.m_x + picker.m_width - picker.m_height / 2, picker.m_y + picker.m_height / 2);
  QWidget* button = page.widget()->childAt(at);
  ASSERT_NE(button, nullptr);
  const QPointF local(button->mapFrom(page.widget(), at));
  const QPointF global(button->mapToGlobal(local.toPoint()));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(button, &release);
  ASSERT_TRUE(Wait([&] { return page.DatePickerControl().IsCalendarOpen(); }));
  const CMonthCalCtrl* calendar = page.DatePickerControl().CalendarWnd()->GetMonthCalCtrl();
  EXPECT_TRUE(calendar->IsBold(MakeDate(2024, 3, 5)));
  EXPECT_FALSE(calendar->IsBold(MakeDate(2024, 3, 4)));
}

TEST_F(PlaybackPageTest, SwitchingCamerasMidRequestShowsOnlyTheNewCamera) {
  const SyntheticRecording recording = MakeRecording();
  FakeRecorder stalled(recording, Recorder());
  stalled.SetFault(RecorderRequest::Day, RecorderFault::Stall);
  FakeHttpCamera first;
  stalled.ServeOn(first);
  FakeRecorder answering(recording, Recorder());
  FakeHttpCamera second;
  answering.ServeOn(second);
  AddCamera(RecorderCamera(L"Stalled", first.port()));
  AddCamera(RecorderCamera(L"Answering", second.port()));
  CPlaybackDlg& page = Page();

  Choose(page, 0);
  ASSERT_TRUE(Wait([] { return !g_log.kinds.empty(); }));  // the first camera's clock answered
  Choose(page, 1);
  ASSERT_TRUE(Wait([] { return !g_log.playedBlocks.empty(); }));
  EXPECT_EQ(g_log.caption, CString(L"Answering"));
  EXPECT_EQ(g_log.playedBlocks.size(), 1u);
  EXPECT_EQ(page.Search().Camera().Name, CString(L"Answering"));
}

TEST_F(PlaybackPageTest, AFailedRequestLeavesThePageStoppedAndNotBusy) {
  CPlaybackDlg& page = PageShowingHall();
  ASSERT_FALSE(g_log.playedBlocks.empty());
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
  ASSERT_EQ(page.PlaybackState(), PLAYBACK_PLAYING);

  // The next refresh fails: the recorder closes on every month request.
  recorder_.SetFault(RecorderRequest::Month, RecorderFault::Close);
  page.BusyAnimation().Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  page.Search().RequestMonth();
  ASSERT_TRUE(Wait([&] { return page.PlaybackState() == PLAYBACK_STOPPED; }));
  EXPECT_FALSE(page.BusyAnimation().IsPlaying());
  EXPECT_GE(g_log.stops, 1);
}

TEST_F(PlaybackPageTest, TheEndOfThePlayingRequestStopsThePageAndAFailureShowsWhy) {
  CPlaybackDlg& page = PageShowingHall();
  ASSERT_FALSE(g_log.playedBlocks.empty());
  CWnd* view = page.View()->Window();

  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
  ASSERT_EQ(page.PlaybackState(), PLAYBACK_PLAYING);
  // Play while playing does nothing.
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
  EXPECT_EQ(g_log.plays, 1);

  // The view reports its request's failure: the page stops, the busy
  // animation ends, and the view steps aside for the reason.
  page.BusyAnimation().Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  page.SendMessage(WM_PLAYBACK_REQUEST_ENDED, 0, PLAYBACK_END_READ_FAILED);
  EXPECT_EQ(page.PlaybackState(), PLAYBACK_STOPPED);
  EXPECT_EQ(page.Search().StatusTextId(), IDS_PLAYBACK_CONNECTION_FAILED);
  EXPECT_FALSE(page.BusyAnimation().IsPlaying());
  EXPECT_FALSE(view->GetStyle() & WS_VISIBLE);

  // Play again: the view is back; a normal end stops without hiding it.
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
  ASSERT_EQ(page.PlaybackState(), PLAYBACK_PLAYING);
  EXPECT_TRUE(view->GetStyle() & WS_VISIBLE);
  page.SendMessage(WM_PLAYBACK_REQUEST_ENDED, 0, PLAYBACK_END_NORMAL);
  EXPECT_EQ(page.PlaybackState(), PLAYBACK_STOPPED);
  EXPECT_TRUE(view->GetStyle() & WS_VISIBLE);
}

// A failure hides the view for its reason; full screen then shows it over
// the screen all the same, and Escape brings it back as the page's child,
// which the page hides and shows again as before.
TEST_F(PlaybackPageTest, FullScreenAfterAFailureShowsTheViewAndLeavingItGivesItBackToThePage) {
  CPlaybackDlg::SetViewFactory(nullptr);  // the video view, which leaves full screen by itself
  recorder_.SetFault(RecorderRequest::Images, RecorderFault::Stall);  // no request of the view ends
  recorder_.ServeOn(camera_);
  AddCamera(RecorderCamera(L"Hall", camera_.port()));
  CPlaybackDlg& page = Page();
  Choose(page, 0);
  ASSERT_TRUE(Wait([&] { return page.View() != nullptr; }));
  CWnd* view = page.View()->Window();
  const auto shown = [&] { return (view->GetStyle() & WS_VISIBLE) != 0; };
  const auto failed = [&] {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
    page.SendMessage(WM_PLAYBACK_REQUEST_ENDED, 0, PLAYBACK_END_READ_FAILED);
  };
  failed();
  ASSERT_FALSE(shown());

  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_FULL_SCREEN, BN_CLICKED));
  EXPECT_TRUE(shown());
  EXPECT_TRUE(view->GetStyle() & WS_POPUP);
  EXPECT_FALSE(view->GetStyle() & WS_CHILD);
  EXPECT_EQ(view->GetParent(), nullptr);

  MSG escape{view->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(view->PreTranslateMessage(&escape));
  EXPECT_TRUE(shown());
  EXPECT_TRUE(view->GetStyle() & WS_CHILD);
  EXPECT_FALSE(view->GetStyle() & WS_POPUP);
  EXPECT_EQ(view->GetParent(), &page);
  failed();
  EXPECT_FALSE(shown());
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
  EXPECT_TRUE(shown());
}

// The picture a chosen camera shows is asked for without playing: Stop
// ends that request too, and its connection closes at once rather than at
// the recorder's idle limit.
TEST_F(PlaybackPageTest, StopEndsThePictureRequestOfAChosenCameraAgainstAStalledRecorder) {
  CPlaybackDlg::SetViewFactory(nullptr);  // the program's own views
  recorder_.SetFault(RecorderRequest::Images, RecorderFault::Stall);
  recorder_.ServeOn(camera_);
  AddCamera(RecorderCamera(L"Hall", camera_.port()));
  CPlaybackDlg& page = Page();
  Choose(page, 0);
  const std::string picture =
      "/user/nph-2dbcmd.cgi?cmd=get_images&time=" + std::to_string(kMarch5 + 13 * 3600 + 1210) + "&datasize=0&type=1";
  ASSERT_TRUE(Wait([&] { return camera_.RequestCount(picture) == 1; }));
  ASSERT_EQ(page.PlaybackState(), PLAYBACK_IDLE);
  ASSERT_EQ(camera_.ClientCloses(), 0);

  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_STOP, BN_CLICKED));
  // Well inside the ten seconds after which the stall would end by itself.
  EXPECT_TRUE(camera_.WaitForClientCloses(1, std::chrono::seconds(5)));
  EXPECT_TRUE(Wait([&] { return page.View() && page.View()->ThreadsIdle(); }));
  EXPECT_EQ(page.PlaybackState(), PLAYBACK_IDLE);
}

// Play, then Stop (as leaving for live view does too) before the recorder
// has answered: the stop is the operator's, so the request ends normally,
// with no failure shown and the view left in place.
TEST_F(PlaybackPageTest, AStopBeforeTheRecorderAnswersEndsNormallyWithTheViewShown) {
  CPlaybackDlg::SetViewFactory(nullptr);  // the program's own views
  struct Case {
    const char* name;
    int32_t kind;
    bool relay;
  } cases[] = {{"JPEG view", 1, false},
               {"video view", RECORDER_KIND_VIDEO, false},
               {"video view through the relay", RECORDER_KIND_VIDEO, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecorderOptions options = Recorder();
    options.kind = c.kind;
    FakeRecorder recorder(recording_, options);
    recorder.SetFault(RecorderRequest::Images, RecorderFault::Silent);
    FakeHttpCamera camera;
    FakeRelayServer relay;
    recorder.ServeOn(camera);
    recorder.ServeOn(relay);
    page_.reset();
    FreeCameraList(&cameras_);
    AddCamera(c.relay ? RelayRecorderCamera(L"Hall", relay.port()) : RecorderCamera(L"Hall", camera.port()));
    CPlaybackDlg& page = Page();
    const auto pictureRequests = [&] {
      int count = 0;
      for (const HttpExchange& r : camera.Requests()) count += r.target.find("image") != std::string::npos;
      for (const RelayMessageSeen& m : relay.Messages()) count += m.command == RELAY_CMD_GET_IMAGES;
      return count;
    };
    Choose(page, 0);
    ASSERT_TRUE(Wait([&] { return pictureRequests() == 1; }));  // the chosen camera's picture
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_PLAY, BN_CLICKED));
    ASSERT_EQ(page.PlaybackState(), PLAYBACK_PLAYING);
    ASSERT_TRUE(Wait([&] { return pictureRequests() == 2; }));

    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_STOP, BN_CLICKED));
    auto* view = static_cast<CPlaybackWnd*>(page.View()->Window());
    ASSERT_TRUE(Wait([&] { return view->LastRequestStatus() != -1; }));
    EXPECT_EQ(view->LastRequestStatus(), PLAYBACK_END_NORMAL);
    EXPECT_EQ(page.PlaybackState(), PLAYBACK_STOPPED);
    EXPECT_NE(page.Search().StatusTextId(), IDS_PLAYBACK_CONNECTION_FAILED);
    EXPECT_TRUE(view->GetStyle() & WS_VISIBLE);
    page_.reset();  // its requests end before the fakes go
  }
}

TEST_F(PlaybackPageTest, AClickOnATimelineSelectsTheTimeUnderIt) {
  CPlaybackDlg& page = PageShowingHall();
  // The day graph has 24 bars of 15 pixels, the hour graph 360 of one.
  struct Case {
    bool dayGraph;
    int x;
    int hour, minute, second;
  };
  const Case cases[] = {
      {true, 100, 6, -1, -1}, {false, 100, -1, 16, 40}, {false, 359, -1, 59, 50}, {true, 359, 23, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.dayGraph ? "day" : "hour") << " x " << c.x);
    C2DPushGraph& graph = c.dayGraph ? page.DayGraphControl() : page.HourGraphControl();
    graph.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 5));
    graph.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, 5));
    if (c.hour >= 0) {
      EXPECT_EQ(page.Selected().wHour, c.hour);
    }
    if (c.minute >= 0) {
      EXPECT_EQ(page.Selected().wMinute, c.minute);
    }
    if (c.second >= 0) {
      EXPECT_EQ(page.Selected().wSecond, c.second);
    }
  }
}

// The shown picture's time moves both cursors: the day graph's to its
// hour's bar, the hour graph's to its second of the hour (360 pixels for
// 3600 seconds), where the page draws it.
TEST_F(PlaybackPageTest, TheShownPictureMovesTheTimelineCursors) {
  CPlaybackDlg& page = PageShowingHall();
  struct Case {
    int hour, minute, second;
    int dayX, hourX;
  };
  const Case cases[] = {{13, 16, 40, 195, 100}, {13, 59, 59, 195, 359}, {1, 0, 10, 15, 1}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
    g_log.frameTime = kMarch5 + c.hour * 3600 + c.minute * 60 + c.second;
    page.SendMessage(WM_PLAYBACK_FRAME_SHOWN);
    EXPECT_EQ(page.DayGraphControl().GetCursorX(), c.dayX);
    EXPECT_EQ(page.HourGraphControl().GetCursorX(), c.hourX);
    const QImage shown = page.widget()->grab().toImage();
    const CButtonInfo& hourRow = page.Record(12);
    EXPECT_EQ(shown.pixel(hourRow.m_x + c.hourX, hourRow.m_y) & 0xFFFFFF, 0xEF0055u);  // RGB(239, 0, 85)
  }
}

TEST(PlaybackExportStart, TakesTheSlotOrTheNextRecordedOneElseThePrevious) {
  static DayIndex table{};
  table.hours[5].position[10] = 100;
  table.hours[5].position[20] = 200;
  table.hours[7].position[0] = 300;  // an hour recorded in its first slot only
  struct Case {
    int hour, slot, expected;
  };
  const Case cases[] = {{5, 10, 10}, {5, 11, 20}, {5, 0, 10}, {5, 25, 20}, {5, 359, 20},
                        {6, 10, -1}, {24, 0, -1}, {7, 0, 0},  {7, 1, 0},   {7, 359, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CPlaybackDlg::ExportStartSlot(table, c.hour, c.slot), c.expected) << c.hour << " " << c.slot;
}

TEST_F(PlaybackPageTest, EventsGoIntoTheLogNewestFirstAndAFullLogStartsAgain) {
  CPlaybackDlg& page = Page();
  page.SendMessage(WM_CAMERA_EVENT, (1u << 5) | (1u << 0) | (1u << 9));  // motion, input 1, an unknown bit
  const CString text = page.EventLog().GetText();
  const int motion = text.Find(L"Motion");
  const int input = text.Find(L"Digital Input 1");
  ASSERT_GE(motion, 0);
  ASSERT_GE(input, 0);
  EXPECT_LT(input, motion);  // written after motion, so above it
  EXPECT_EQ(text.Find(L"[CH01]  "), 0);
  EXPECT_EQ(page.EventLog().GetText().GetLength(), page.EventLog().GetTextLength());

  page.EventLog().SetWindowText(CString(L'x', kEventLogLimit + 1));
  page.SendMessage(WM_CAMERA_EVENT, 1u << 4);
  const CString restarted = page.EventLog().GetText();
  EXPECT_GE(restarted.Find(L"Video Loss"), 0);
  EXPECT_EQ(restarted.Find(L'x'), -1);
}

}  // namespace
}  // namespace orvo::test
