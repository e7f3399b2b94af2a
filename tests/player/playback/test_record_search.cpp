// The recording search against the recorder fake, directly and through the
// relay server: from the camera's selection to the filled timelines and the
// newest slot played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "peers/fake_recorder.h"
#include "platform/ui/controls/month_calendar.h"
#include "player/core/parsers/relay_message.h"
#include "tests/player/playback/search_rig.h"

namespace orvo::test {
namespace {

constexpr int32_t kMarch5 = 1709596800;                    // 2024-03-05 00:00 UTC
constexpr int32_t kMarch2 = 1709337600;                    // 2024-03-02 00:00 UTC
constexpr int32_t kFeb28 = 1709078400;                     // 2024-02-28 00:00 UTC
constexpr int32_t kClock = kMarch5 + 13 * 3600 + 25 * 60;  // 13:25, in the recorded hour

// Recorded: 01:00:00-01:00:30 and 13:20:00-13:20:20 (marked) on 5 March,
// a little on 2 March and on 28 February.
SyntheticRecording MakeRecording() {
  RecordingOptions options;
  options.video = false;
  options.stretches = {{kMarch5 + 3600, kMarch5 + 3600 + 30, false},
                       {kMarch5 + 13 * 3600 + 1200, kMarch5 + 13 * 3600 + 1220, true},
                       {kMarch2 + 3600, kMarch2 + 3610, false},
                       {kFeb28 + 7200, kFeb28 + 7210, false}};
  return SyntheticRecording(options);
}

RecorderOptions Recorder(bool secondProtocol, int32_t kind) {
  RecorderOptions options;
  options.secondProtocol = secondProtocol;
  options.kind = kind;
  options.clock = kClock;
  return options;
}

std::vector<std::string> Targets(const FakeHttpCamera& camera) {
  std::vector<std::string> targets;
  for (const HttpExchange& r : camera.Requests()) targets.push_back(r.target);
  return targets;
}

bool ShowsDay(SearchRig& rig) { return !rig.playedBlocks.empty(); }

// A recorder reached directly; the recorder outlives the server it uses.
struct DirectRecorder {
  DirectRecorder(const SyntheticRecording& recording, const RecorderOptions& options) : recorder(recording, options) {
    recorder.ServeOn(camera);
  }
  FakeRecorder recorder;
  FakeHttpCamera camera;
};

// Selects `camera` and runs the search until the newest slot is played.
void SearchUntilShown(SearchRig& rig, const CameraRecord& camera) {
  rig.search.SelectCamera(&camera);
  ASSERT_TRUE(rig.WaitFor([&] { return ShowsDay(rig); }));
}

void ExpectDayShown(SearchRig& rig) {
  std::vector<int> day(24, 0);
  day[1] = 50;
  day[13] = 100;
  EXPECT_EQ(SearchRig::Values(rig.dayGraph), day);
  std::vector<int> hour(360, 0);  // hour 13 is selected
  hour[120] = hour[121] = 100;
  EXPECT_EQ(SearchRig::Values(rig.hourGraph), hour);
  // The newest slot: 13:20:10.
  EXPECT_EQ(rig.playedBlocks, std::vector<int32_t>{kMarch5 + 13 * 3600 + 1210});
  EXPECT_EQ(rig.search.Block().MonthDayStarts[5], kMarch5);
  EXPECT_EQ(rig.search.Block().MonthDayStarts[2], kMarch2);
  // Block numbers count the recorder's seconds from its first recording on.
  EXPECT_EQ(rig.search.Block().Table.hours[1].position[0], kMarch5 + 3600 - (kFeb28 + 7200) + 1);
  EXPECT_EQ(rig.search.FrameRate(), 15);
  EXPECT_EQ(rig.frameRates, std::vector<int>{15});
  EXPECT_EQ(rig.search.StatusTextId(), 0u);
}

TEST(RecordSearch, TheClockChoosesTheViewAndTheDayFillsTheTimelines) {
  const SyntheticRecording recording = MakeRecording();
  struct Case {
    const char* name;
    bool secondProtocol;
    int32_t kind;
    int32_t viewKind;
    std::vector<std::string> targets;
  } cases[] = {
      {"video recorder",
       true,
       2,
       2,
       {"/user/nph-loadconfig.cgi?record.cfg", "/user/nph-loadconfig.cgi?video.cfg",
        "/user/nph-2dbcmd.cgi?cmd=get_systime", "/user/nph-2dbcmd.cgi?cmd=get_month&year=2024&month=3&type=2",
        "/user/nph-2dbcmd.cgi?cmd=get_day&daysec=1709596800&type=2"}},
      {"JPEG recorder", true, 1, 1, {}},
      // 404 on the second protocol's clock: the first protocol from then on.
      {"first-protocol recorder",
       false,
       2,
       0,
       {"/user/nph-loadconfig.cgi?record.cfg", "/user/nph-loadconfig.cgi?video.cfg",
        "/user/nph-2dbcmd.cgi?cmd=get_systime", "/user/nph-dbcmd.cgi?cmd=get_systime",
        "/user/nph-dbcmd.cgi?cmd=get_month&year=2024&month=3&type=0",
        "/user/nph-dbcmd.cgi?cmd=get_day&daysec=1709596800&type=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirectRecorder direct(recording, Recorder(c.secondProtocol, c.kind));
    FakeHttpCamera& camera = direct.camera;
    SearchRig rig;
    const CameraRecord selected = RecorderCamera(L"Hall", camera.port());
    rig.search.SelectCamera(&selected);
    EXPECT_EQ(rig.search.StatusTextId(), IDS_PLAYBACK_CONNECTING);
    EXPECT_EQ(rig.caption, CString(L"Hall"));
    ASSERT_TRUE(rig.WaitFor([&] { return ShowsDay(rig); }));
    EXPECT_EQ(rig.viewKinds, std::vector<int32_t>{c.viewKind});
    EXPECT_EQ(rig.search.SecondProtocol(), c.secondProtocol);
    EXPECT_EQ(rig.search.RefreshInterval(), REFRESH_INTERVAL_DIRECT_MS);
    ExpectDayShown(rig);
    if (!c.targets.empty()) {
      std::vector<std::string> seen = Targets(camera);
      // The two configuration requests run side by side.
      std::sort(seen.begin(), seen.begin() + 2);
      EXPECT_EQ(seen, c.targets);
    }
  }
}

// Clock, month and day answers that never end: the search reads the one
// record it uses of each, closes the connection and shows the day as usual.
TEST(RecordSearch, RecorderAnswersThatNeverEndAreReadUpToTheirFirstRecord) {
  const SyntheticRecording recording = MakeRecording();
  DirectRecorder direct(recording, Recorder(true, 2));
  for (RecorderRequest request : {RecorderRequest::Clock, RecorderRequest::Month, RecorderRequest::Day})
    direct.recorder.SetFault(request, RecorderFault::Flood);
  SearchRig rig;
  ASSERT_NO_FATAL_FAILURE(SearchUntilShown(rig, RecorderCamera(L"Hall", direct.camera.port())));
  EXPECT_EQ(rig.viewKinds, std::vector<int32_t>{2});
  ExpectDayShown(rig);
  EXPECT_TRUE(direct.camera.WaitForClientCloses(3));
}

TEST(RecordSearch, ThroughTheRelayServerTheRequestsCarryTheCameraAndTheDate) {
  const SyntheticRecording recording = MakeRecording();
  FakeRecorder recorder(recording, Recorder(true, 2));
  FakeRelayServer relay;
  recorder.ServeOn(relay);
  SearchRig rig;
  ASSERT_NO_FATAL_FAILURE(SearchUntilShown(rig, RelayRecorderCamera(L"Gate", relay.port())));
  EXPECT_EQ(rig.viewKinds, std::vector<int32_t>{2});
  EXPECT_EQ(rig.search.RefreshInterval(), REFRESH_INTERVAL_RELAY_MS);
  ExpectDayShown(rig);

  const std::vector<RelayMessageSeen> seen = relay.Messages();
  std::vector<WORD> commands;
  for (const RelayMessageSeen& m : seen) commands.push_back(m.command);
  // The video configuration is asked for once the record configuration came.
  EXPECT_EQ(commands, (std::vector<WORD>{RELAY_CMD_RECORD_CFG, RELAY_CMD_VIDEO_CFG, RELAY_CMD_GET_SYSTIME,
                                         RELAY_CMD_GET_MONTH, RELAY_CMD_GET_DAY}));
  for (const RelayMessageSeen& m : seen) {
    EXPECT_NE(m.body.find("\"CAMID\" : \"02:00:00:00:00:01\""), std::string::npos) << m.body;
    EXPECT_NE(m.body.find("\"ID\" : \"admin\""), std::string::npos);
    EXPECT_NE(m.body.find("\"PW\" : \"secret\""), std::string::npos);
    EXPECT_NE(m.body.find("\"APP\" : \"orvocms\""), std::string::npos);
  }
  EXPECT_NE(seen[3].body.find("\"YEAR\" : 2024"), std::string::npos);
  EXPECT_NE(seen[3].body.find("\"MONTH\" : 3"), std::string::npos);
  EXPECT_NE(seen[4].body.find("\"DATETIME\" : 1709596800"), std::string::npos);
}

TEST(RecordSearch, ARelayCameraWithoutRelayMessagesIsAskedNothing) {
  SearchRig rig;
  CameraRecord selected = RelayRecorderCamera(L"Gate", 1);
  selected.RelayEnabled = L"false";
  rig.search.SelectCamera(&selected);
  EXPECT_EQ(rig.busyStarts, 0);  // every relay request starts the busy animation
  EXPECT_EQ(rig.search.StatusTextId(), IDS_PLAYBACK_CONNECTING);
}

TEST(RecordSearch, TheMonthMarksTheRecordedDaysBold) {
  const SyntheticRecording recording = MakeRecording();
  DirectRecorder direct(recording, Recorder(true, 2));
  FakeHttpCamera& camera = direct.camera;
  SearchRig rig;
  ASSERT_NO_FATAL_FAILURE(SearchUntilShown(rig, RecorderCamera(L"Hall", camera.port())));
  ASSERT_TRUE(rig.picker.OpenCalendar());
  CMonthCalCtrl* calendar = rig.picker.CalendarWnd()->GetMonthCalCtrl();
  calendar->SetCurSel(rig.selected);  // the calendar shows the selected month
  rig.search.MarkRecordedDays();
  const auto date = [](int month, int day) {
    SYSTEMTIME d{};
    d.wYear = 2024;
    d.wMonth = static_cast<WORD>(month);
    d.wDay = static_cast<WORD>(day);
    return d;
  };
  EXPECT_TRUE(calendar->IsBold(date(3, 5)));
  EXPECT_TRUE(calendar->IsBold(date(3, 2)));
  EXPECT_FALSE(calendar->IsBold(date(3, 4)));
  EXPECT_FALSE(calendar->IsBold(date(2, 28)));  // recorded, but not in the selected month
  EXPECT_FALSE(calendar->IsBold(date(2, 2)));
  rig.picker.CloseCalendar(TRUE);
}

TEST(RecordSearch, TheRefreshAsksMonthAndDayAgainWithoutPlayingAgain) {
  const SyntheticRecording recording = MakeRecording();
  DirectRecorder direct(recording, Recorder(true, 2));
  FakeHttpCamera& camera = direct.camera;
  SearchRig rig;
  ASSERT_NO_FATAL_FAILURE(SearchUntilShown(rig, RecorderCamera(L"Hall", camera.port())));
  const int before = rig.recordResults;
  rig.search.OnRefreshTimer();
  EXPECT_EQ(rig.search.Block().MonthDayStarts[5], 0);  // cleared until the month answers
  ASSERT_TRUE(rig.WaitFor([&] { return rig.recordResults == before + 2; }));
  EXPECT_EQ(camera.RequestCount("/user/nph-2dbcmd.cgi?cmd=get_day&daysec=1709596800&type=2"), 2);
  ExpectDayShown(rig);  // one played block still

  // A day the month did not report: no request, empty timelines.
  rig.selected.wDay = 4;
  rig.search.RequestDay();
  EXPECT_EQ(SearchRig::Values(rig.dayGraph), std::vector<int>(24, 0));
  EXPECT_EQ(camera.Requests().size(), 7u);
}

// A day answer for 5 March still on its way (a refresh asked for it) when
// the operator picks 2 March: whether it comes before or after the picked
// day's answer, it fills neither the index nor the timelines and does not
// spend the pick's time selection; the picked day shows and plays once.
TEST(RecordSearch, ALateDayAnswerForTheDateBeforeIsDropped) {
  const SyntheticRecording recording = MakeRecording();
  for (const bool lateComesLast : {true, false}) {
    SCOPED_TRACE(lateComesLast ? "after the picked day's answer" : "before the picked day's answer");
    DirectRecorder direct(recording, Recorder(true, 2));
    SearchRig rig;
    ASSERT_NO_FATAL_FAILURE(SearchUntilShown(rig, RecorderCamera(L"Hall", direct.camera.port())));
    rig.holdDayAnswers = true;
    rig.search.OnRefreshTimer();
    ASSERT_TRUE(rig.WaitFor([&] { return rig.heldDayAnswers.size() == 1; }));
    // The pick, as the page makes it.
    rig.selected.wDay = 2;
    rig.search.SetTimeSelectionPending(true);
    rig.search.RequestMonth();
    ASSERT_TRUE(rig.WaitFor([&] { return rig.heldDayAnswers.size() == 2; }));
    const WPARAM late = rig.heldDayAnswers[0];
    const WPARAM picked = rig.heldDayAnswers[1];
    rig.heldDayAnswers.clear();
    if (!lateComesLast) {
      rig.dayGraph.ClearLine();
      rig.hourGraph.ClearLine();
      rig.search.OnRecordsResult(late, SEARCH_KIND_DAY);
      EXPECT_TRUE(SearchRig::Values(rig.dayGraph).empty());
      EXPECT_TRUE(SearchRig::Values(rig.hourGraph).empty());
      EXPECT_EQ(rig.search.Block().HourKinds[13], 0);
      EXPECT_TRUE(rig.playedTimes.empty());
      EXPECT_TRUE(rig.search.TimeSelectionPending());
    }
    rig.search.OnRecordsResult(picked, SEARCH_KIND_DAY);
    if (lateComesLast) rig.search.OnRecordsResult(late, SEARCH_KIND_DAY);

    std::vector<int> day(24, 0);
    day[1] = 50;  // 2 March: 01:00:00 to 01:00:10
    EXPECT_EQ(SearchRig::Values(rig.dayGraph), day);
    EXPECT_EQ(SearchRig::Values(rig.hourGraph), std::vector<int>(360, 0));  // hour 13
    EXPECT_EQ(rig.search.Block().HourKinds[13], 0);
    EXPECT_NE(rig.search.Block().Table.hours[1].position[0], 0);
    EXPECT_EQ(rig.search.Block().MonthDayStarts[2], kMarch2);
    EXPECT_EQ(rig.playedTimes, std::vector<int32_t>{kMarch2 + 13 * 3600 + 25 * 60});
    EXPECT_EQ(rig.playedBlocks.size(), 1u);
  }
}

TEST(RecordSearch, FailuresShowTheConnectionFailureOnce) {
  const SyntheticRecording recording = MakeRecording();
  struct Case {
    const char* name;
    bool secondProtocol;
    bool notFoundWithBody;
    RecorderRequest request;
    RecorderFault fault;
  } cases[] = {
      // A 404 without a body is no "not found": no fallback.
      {"clock 404 without body", false, false, RecorderRequest::Clock, RecorderFault::None},
      {"clock 401", true, true, RecorderRequest::Clock, RecorderFault::Unauthorized},
      {"clock closed", true, true, RecorderRequest::Clock, RecorderFault::Close},
      {"record.cfg 404", true, true, RecorderRequest::RecordCfg, RecorderFault::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecorderOptions options = Recorder(c.secondProtocol, 2);
    options.notFoundWithBody = c.notFoundWithBody;
    DirectRecorder direct(recording, options);
    direct.recorder.SetFault(c.request, c.fault);
    FakeHttpCamera& camera = direct.camera;
    SearchRig rig;
    const CameraRecord selected = RecorderCamera(L"Hall", camera.port());
    rig.search.SelectCamera(&selected);
    ASSERT_TRUE(rig.WaitFor([&] { return rig.search.StatusTextId() == IDS_PLAYBACK_CONNECTION_FAILED; }));
    EXPECT_TRUE(rig.viewKinds.empty());
    EXPECT_EQ(camera.RequestCount("/user/nph-dbcmd.cgi"), 0);
    if (c.request == RecorderRequest::RecordCfg) {
      EXPECT_EQ(rig.search.RefreshInterval(), 0u);
      EXPECT_EQ(camera.RequestCount("/user/nph-2dbcmd.cgi"), 0);
    }
  }
}

TEST(RecordSearch, AnswersForTheCameraSelectedBeforeAreDropped) {
  const SyntheticRecording recording = MakeRecording();
  DirectRecorder a(recording, Recorder(true, 2));
  FakeHttpCamera& first = a.camera;
  DirectRecorder b(recording, Recorder(true, 2));
  b.recorder.SetFault(RecorderRequest::RecordCfg, RecorderFault::Stall);
  FakeHttpCamera& second = b.camera;
  SearchRig rig;
  const CameraRecord cameraA = RecorderCamera(L"A", first.port());
  const CameraRecord cameraB = RecorderCamera(L"B", second.port());
  rig.search.SelectCamera(&cameraA);
  rig.search.SelectCamera(&cameraB);
  // The first camera's two configuration answers, and the second camera's
  // video configuration.
  ASSERT_TRUE(rig.WaitFor([&] { return rig.textResults == 3; }));
  EXPECT_EQ(first.RequestCount("/user/nph-2dbcmd.cgi"), 0);
  EXPECT_EQ(second.RequestCount("/user/nph-2dbcmd.cgi"), 0);
  EXPECT_EQ(rig.search.StatusTextId(), IDS_PLAYBACK_CONNECTING);
  EXPECT_TRUE(rig.frameRates.empty());
  rig.search.KillRefreshTimer();
}

TEST(RecordSearch, TheRecorderKindOfTheCameraBeforeIsForgotten) {
  const SyntheticRecording recording = MakeRecording();
  DirectRecorder video(recording, Recorder(true, 2));
  DirectRecorder jpeg(recording, Recorder(false, 0));  // 4-byte clock: no kind of its own
  SearchRig rig;
  ASSERT_NO_FATAL_FAILURE(SearchUntilShown(rig, RecorderCamera(L"Video", video.camera.port())));
  const CameraRecord b = RecorderCamera(L"JPEG", jpeg.camera.port());
  rig.search.SetCameraSelected(true);
  rig.search.SelectCamera(&b);
  EXPECT_FALSE(rig.hasView);
  ASSERT_TRUE(rig.WaitFor([&] { return rig.playedBlocks.size() == 2; }));
  EXPECT_EQ(rig.viewKinds, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(jpeg.camera.RequestCount("/user/nph-dbcmd.cgi?cmd=get_month&year=2024&month=3&type=0"), 1);
}

}  // namespace
}  // namespace orvo::test
