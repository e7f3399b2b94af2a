#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "peers/fake_relay_server.h"
#include "peers/h264_record_stream.h"
#include "player/core/parsers/relay_message.h"
#include "player/liveview/streams/live_decode_pipeline.h"
#include "player/video/base_video_render.h"
#include "tests/player/liveview/live_stream_rig.h"

namespace {

using namespace orvo::test;
using namespace std::chrono_literals;

LiveThreadStart HttpStart(const FakeHttpCamera& camera, const char* password = "pw") {
  LiveThreadStart start;
  start.hostPort.Format(L"127.0.0.1:%d", camera.port());
  start.streamQuery = L"&profile=secondary";
  start.userId = L"admin";
  start.password = CString(password);
  start.cameraName = L"Gate";
  return start;
}

// Records that span reads, and several in one read, all show; the thread
// counts, keeps the last unit and ends with (1, 0) when the camera closes.
TEST(H264StreamThread, HttpRecordsAreShownWhateverTheReads) {
  const std::vector<AccessUnit> units = RedPictures(4);
  for (std::size_t chunk : {std::size_t{0}, std::size_t{7}}) {
    SCOPED_TRACE(chunk);
    FakeHttpCamera camera;
    camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(units), {.chunk = chunk}));
    LiveStreamRig rig;
    rig.Start(&H264StreamThread, HttpStart(camera));
    EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{1, 0}));
    EXPECT_EQ(rig.window.Count(WM_FRAME_RENDERED), 4);
    EXPECT_EQ(rig.window.Count(WM_REQUEST_DEVICE_STATUS), 1);
    EXPECT_TRUE(NearRed(rig.Pixel(50, 50)));
    EXPECT_EQ(rig.context->counters->frames.load(), 4);
    EXPECT_EQ(rig.context->LastFrame(), units.back());
    ASSERT_EQ(camera.Requests().size(), 1u);
    EXPECT_EQ(camera.Requests()[0].target, "/user/nph-Hstream.cgi?&profile=secondary");
  }
}

// A stream whose first record is a picture sets up from it; kinds the
// player does not show are skipped; a control record of type 1 ends it.
TEST(H264StreamThread, FirstPictureSetsUpAndControlRecordEnds) {
  const std::vector<AccessUnit> units = RedPictures(3);
  std::string records;
  records += MediaRecord(kMediaRecordMarker, 0, units[0]);
  records += MediaRecord(kMediaRecordMarker, 9, units[1]);
  records += MediaRecord(kMediaRecordMarkerAlt, 0, units[1]);
  records += MediaRecord(kControlRecordMarker, 1, std::string());
  records += MediaRecord(kMediaRecordMarker, 0, units[2]);
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath, RecordStreamHandler(records, {.ending = RecordStreamOptions::Ending::Hold}));
  LiveStreamRig rig;
  rig.Start(&H264StreamThread, HttpStart(camera));
  EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{1, 0}));
  EXPECT_EQ(rig.window.Count(WM_FRAME_RENDERED), 2);
  EXPECT_TRUE(NearRed(rig.Pixel(50, 50)));
}

// A record longer than the record buffer ends the stream before anything
// of it is stored.
TEST(H264StreamThread, OverlongRecordEndsTheStream) {
  const std::vector<AccessUnit> units = RedPictures(2);
  std::string records = LiveRecords({units[0]});
  std::string header = MediaRecord(kMediaRecordMarker, 0, std::string());
  const uint32_t tooLong = 786432 + 1;
  std::memcpy(header.data() + 4, &tooLong, 4);
  records += header + std::string(1000, '\0');
  records += MediaRecord(kMediaRecordMarker, 0, units[1]);
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath, RecordStreamHandler(records, {.ending = RecordStreamOptions::Ending::Hold}));
  LiveStreamRig rig;
  rig.Start(&H264StreamThread, HttpStart(camera));
  EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{1, 0}));
  EXPECT_EQ(rig.window.Count(WM_FRAME_RENDERED), 1);
}

// A camera behind a login: the request answered with 401 is sent again with
// the view's credentials, and the stream shows.
TEST(H264StreamThread, ACameraBehindALoginShowsAfterTheRetryWithCredentials) {
  for (const char* scheme : {"Basic", "Digest"}) {
    SCOPED_TRACE(scheme);
    FakeHttpCamera camera;
    camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(2))));
    camera.RequireAuth(kH264StreamPath, scheme, "admin", "pw");
    LiveStreamRig rig;
    rig.Start(&H264StreamThread, HttpStart(camera));
    EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{1, 0}));
    EXPECT_EQ(rig.window.Count(WM_FRAME_RENDERED), 2);
    const auto requests = camera.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Header("Authorization").rfind(scheme, 0), 0u);
  }
}

// A draw that fails is tried again ten times, 300 ms apart (a twentieth of
// that here), while the thread may go on: a surface back within them shows
// the picture and the stream goes on; one that stays lost ends the stream
// after the tenth retry.
TEST(H264StreamThread, AFailedDrawIsRetriedTenTimesApartThenEndsTheStream) {
  SetRenderRetryTimeScaleForTesting(0.05);
  constexpr auto kPause = std::chrono::milliseconds(15);
  struct Case {
    std::size_t failures;
    std::size_t draws;
    int rendered;
  };
  for (const Case c : {Case{3, 5, 2}, Case{100, 11, 0}}) {
    SCOPED_TRACE(c.failures);
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> draws;
    UMC::SetDrawFaultForTesting([&] {
      std::lock_guard guard(lock);
      draws.push_back(std::chrono::steady_clock::now());
      return draws.size() <= c.failures;
    });
    FakeHttpCamera camera;
    camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(2))));
    LiveStreamRig rig;
    rig.Start(&H264StreamThread, HttpStart(camera));
    EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{1, 0}));
    ASSERT_TRUE(PumpUntil([&] { return !rig.threadSlots.IsAlive(rig.slot); }));
    UMC::SetDrawFaultForTesting(nullptr);
    EXPECT_EQ(rig.window.Count(WM_FRAME_RENDERED), c.rendered);
    ASSERT_EQ(draws.size(), c.draws);
    for (std::size_t i = 1; i <= std::min(c.failures, draws.size() - 1); ++i)
      EXPECT_GE(draws[i] - draws[i - 1], kPause) << i;
  }
  SetRenderRetryTimeScaleForTesting(1.0);
}

struct Refusal {
  const char* name;
  std::function<void(FakeHttpCamera&)> script;
  LPARAM code;
};

TEST(H264StreamThread, RefusalsPostTheirCode) {
  const std::vector<Refusal> refusals = {
      {"wrong password twice",
       [](FakeHttpCamera& camera) {
         camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(1))));
         camera.RequireAuth(kH264StreamPath, "Digest", "admin", "right");
       },
       401},
      {"no such CGI", [](FakeHttpCamera&) {}, 404},
      {"server error", [](FakeHttpCamera& camera) { camera.Answer(kH264StreamPath, HttpAnswer::Status(500, "")); },
       500},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    FakeHttpCamera camera;
    refusal.script(camera);
    LiveStreamRig rig;
    rig.Start(&H264StreamThread, HttpStart(camera));
    EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{2, refusal.code}));
    EXPECT_EQ(rig.window.Count(WM_FRAME_RENDERED), 0);
    EXPECT_TRUE(PumpUntil([&] { return !rig.threadSlots.IsAlive(rig.slot); }));
  }
}

LiveThreadStart RelayStart(const FakeRelayServer& relay) {
  LiveThreadStart start;
  start.relayMode = true;
  start.relayMessages = true;
  start.relayAddress = L"127.0.0.1";
  start.relayPort = relay.port();
  start.macAddress = L"00:11:22:33:44:55";
  start.userId = L"admin";
  start.password = L"pw";
  start.profile = L"primary";
  return start;
}

// The relay's live stream shows; a stop while the relay sends nothing more
// ends the thread within the bound, which then asks the relay to stop.
TEST(H264StreamThread, RelayStreamShowsAndStopsWithItsMessage) {
  FakeRelayServer relay;
  relay.ServeLive(LiveRecords(RedPictures(3)), {.chunk = 1000});
  LiveStreamRig rig;
  rig.Start(&H264StreamThread, RelayStart(relay));
  ASSERT_TRUE(PumpUntil([&] { return rig.window.Count(WM_FRAME_RENDERED) == 3; }));
  EXPECT_TRUE(NearRed(rig.Pixel(50, 50)));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(rig.threadSlots.Stop(rig.slot));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  ASSERT_TRUE(relay.WaitForMessages(2));
  const std::vector<RelayMessageSeen> messages = relay.Messages();
  EXPECT_EQ(messages[0].command, RELAY_CMD_START_LIVE);
  Json::Value begin;
  ASSERT_TRUE(Json::Reader().parse(messages[0].body, begin));
  EXPECT_EQ(begin["CAMID"].asString(), "00:11:22:33:44:55");
  EXPECT_EQ(begin["ID"].asString(), "admin");
  EXPECT_EQ(begin["PW"].asString(), "pw");
  EXPECT_EQ(begin["STREAM"].asString(), "primary");
  EXPECT_EQ(begin["APP"].asString(), "orvocms");
  EXPECT_EQ(messages[1].command, RELAY_CMD_STOP_LIVE);
  Json::Value stop;
  ASSERT_TRUE(Json::Reader().parse(messages[1].body, stop));
  EXPECT_EQ(stop["CAMID"].asString(), "00:11:22:33:44:55");
  EXPECT_EQ(stop["STREAM"].asString(), "primary");
  EXPECT_EQ(stop["APP"].asString(), "orvocms");
}

// A relay payload larger than the read buffer ends the stream before any of
// it is copied: nothing of it shows.
TEST(H264StreamThread, ARelayPayloadLargerThanTheReadBufferEndsTheStream) {
  FakeRelayServer relay;
  relay.ServeLive(LiveRecords(RedPictures(3)) + std::string(LIVE_READ_BUFFER_SIZE, '\0'), {.chunk = 0});
  LiveStreamRig rig;
  rig.Start(&H264StreamThread, RelayStart(relay));
  EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{1, 0}));
  EXPECT_EQ(rig.window.Count(WM_FRAME_RENDERED), 0);
}

TEST(H264StreamThread, RelayRefusalPostsItsResultCode) {
  FakeRelayServer relay;
  relay.ServeLive("", {.refusalCode = 403});
  LiveStreamRig rig;
  rig.Start(&H264StreamThread, RelayStart(relay));
  EXPECT_EQ(rig.WaitForEnd(), (std::pair<WPARAM, LPARAM>{2, 403}));
}

}  // namespace
