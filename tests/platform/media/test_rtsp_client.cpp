#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "peers/h264_test_encoder.h"
#include "peers/hostile_rtsp_server.h"
#include "peers/rtsp_test_server.h"
#include "platform/media/h264/rtsp_access_units.h"
#include "platform/media/rtsp/haldrun_rtsp.h"
#include "platform/media/rtsp/rtsp_connection.h"
#include "tests/support/stalled_name_lookup.h"

namespace {

using namespace std::chrono_literals;
using orvo::test::AccessUnit;
using orvo::test::RtspTestServer;
using Clock = std::chrono::steady_clock;

// What the callbacks of one connection delivered.
struct Received {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<AccessUnit> units;
  std::vector<int> statuses;
  int alive = 0;
  std::atomic<bool> disconnected{false};
  std::atomic<int> afterDisconnect{0};

  template <class Pred>
  bool WaitUntil(Pred ready, std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return ready(*this); });
  }
  void Note() {
    if (disconnected) ++afterDisconnect;
    changed.notify_all();
  }
  static void OnFrame(const BYTE* data, int size, int, int, int, void* context) {
    auto* self = static_cast<Received*>(context);
    std::lock_guard lock(self->mutex);
    self->units.emplace_back(data, data + size);
    self->Note();
  }
  static void OnStatus(int value, void* context) {
    auto* self = static_cast<Received*>(context);
    std::lock_guard lock(self->mutex);
    self->statuses.push_back(value);
    self->Note();
  }
  static void OnAlive(void* context) {
    auto* self = static_cast<Received*>(context);
    std::lock_guard lock(self->mutex);
    ++self->alive;
    self->Note();
  }
};

class RtspClient : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    file_ = (std::filesystem::temp_directory_path() / ("orvo-rtsp-" + std::to_string(getpid()) + ".h264")).string();
    orvo::test::EncoderOptions options;
    options.width = 96;
    options.height = 64;
    options.frames = 40;
    options.gop = 10;
    std::vector<AccessUnit> units = orvo::test::EncodeH264(options, [](AVFrame* frame, int index) {
      orvo::test::SolidColour(static_cast<uint8_t>(40 + index * 4), 128, 128)(frame, index);
    });
    // Parameter sets only in the first unit, so a server that does not
    // repeat them sends later key frames without them.
    for (size_t i = 1; i < units.size(); ++i) {
      orvo::rtsp::SplitUnit split = orvo::rtsp::SplitAccessUnit(units[i].data(), units[i].size());
      units[i] = split.rest;
    }
    orvo::test::WriteAnnexBFile(file_, units);
  }
  static void TearDownTestSuite() { std::filesystem::remove(file_); }

  void SetUp() override { rtsp_ = CHaldrunRtsp::GetInstance(); }
  void TearDown() override { CHaldrunRtsp::FreeInstance(); }

  RtspHandle Connect(const std::string& url, Received& into) {
    return rtsp_->Connect(url.c_str(), "", "", 0, 0, &Received::OnFrame, &Received::OnStatus, &Received::OnAlive,
                          nullptr, &into);
  }
  // Disconnects and answers how long it took; no callback may follow.
  Clock::duration Disconnect(RtspHandle handle, Received& from) {
    const auto start = Clock::now();
    rtsp_->Disconnect(handle);
    const auto took = Clock::now() - start;
    from.disconnected = true;
    return took;
  }

  static std::string file_;
  CHaldrunRtsp* rtsp_ = nullptr;
};
std::string RtspClient::file_;

bool HasOnlyFourByteStartCodes(const AccessUnit& unit) {
  if (unit.size() < 5 || unit[0] != 0 || unit[1] != 0 || unit[2] != 0 || unit[3] != 1) return false;
  for (size_t i = 1; i + 2 < unit.size(); ++i)
    if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1 && unit[i - 1] != 0) return false;
  return true;
}

bool IsPicture(const AccessUnit& unit) {
  int slices = 0;
  for (int type : orvo::test::NalTypes(unit)) slices += type == 1 || type == 5;
  return slices == 1;
}

struct Serving {
  RtspTestServer::Auth auth;
  RtspTestServer::ParameterSets sets;
  const char* path;
};

class RtspStream : public RtspClient, public testing::WithParamInterface<Serving> {};

// Parameter sets come first, each alone, then one picture per call; the
// stream runs on and the connection says it is alive. With the sets only in
// the session description a client that joins the shared stream late still
// gets them before its first picture.
TEST_P(RtspStream, DeliversParameterSetsThenWholePictures) {
  const Serving serving = GetParam();
  RtspTestServer server(file_, "admin", "p/w d%", serving.auth, serving.sets);
  const std::string url = server.Url("admin", "p%2Fw%20d%25", serving.path);

  Received first;
  const RtspHandle firstHandle = Connect(url, first);
  ASSERT_NE(firstHandle, 0u);
  ASSERT_TRUE(first.WaitUntil([](Received& r) { return r.units.size() >= 4; }));
  Received late;  // joins after the first key frame went out
  const RtspHandle lateHandle = Connect(url, late);

  for (Received* r : {&first, &late}) {
    ASSERT_TRUE(r->WaitUntil([](Received& x) { return x.units.size() >= 8; }));
    std::lock_guard lock(r->mutex);
    EXPECT_TRUE(r->statuses.empty());
    EXPECT_GE(r->alive, 1);
    EXPECT_EQ(orvo::test::NalTypes(r->units[0]), std::vector<int>{7});
    EXPECT_EQ(orvo::test::NalTypes(r->units[1]), std::vector<int>{8});
    const std::vector<int> key = orvo::test::NalTypes(r->units[2]);
    EXPECT_NE(std::find(key.begin(), key.end(), 5), key.end());
    for (size_t i = 0; i < r->units.size(); ++i) {
      EXPECT_TRUE(HasOnlyFourByteStartCodes(r->units[i])) << "unit " << i;
      const std::vector<int> types = orvo::test::NalTypes(r->units[i]);
      if (i >= 2 && types != std::vector<int>{7} && types != std::vector<int>{8}) {
        EXPECT_TRUE(IsPicture(r->units[i])) << "unit " << i;
      }
    }
  }
  EXPECT_LT(Disconnect(lateHandle, late), 1s);
  EXPECT_LT(Disconnect(firstHandle, first), 1s);
  EXPECT_EQ(first.afterDisconnect + late.afterDisconnect, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, RtspStream,
    testing::Values(Serving{RtspTestServer::Auth::Digest, RtspTestServer::ParameterSets::InBand, "/h264"},
                    Serving{RtspTestServer::Auth::Basic, RtspTestServer::ParameterSets::DescriptionOnly, "/hsub"}));

TEST_F(RtspClient, WrongPasswordIsReportedOnce) {
  RtspTestServer server(file_, "admin", "right");
  Received received;
  const RtspHandle handle = Connect(server.Url("admin", "wrong", "/h264"), received);
  ASSERT_TRUE(received.WaitUntil([](Received& r) { return !r.statuses.empty(); }));
  EXPECT_LT(Disconnect(handle, received), 1s);
  std::lock_guard lock(received.mutex);
  EXPECT_EQ(received.statuses, std::vector<int>{401});
  EXPECT_TRUE(received.units.empty());
  EXPECT_EQ(received.alive, 0);
}

// A server that stops answering, while streaming or while the session is
// set up, does not hold Disconnect; nothing is called after it returned.
TEST_F(RtspClient, DisconnectIsPromptWithAStalledServer) {
  RtspTestServer server(file_, "admin", "pw");
  Received streaming;
  const RtspHandle streamingHandle = Connect(server.Url("admin", "pw", "/h264"), streaming);
  ASSERT_TRUE(streaming.WaitUntil([](Received& r) { return r.units.size() >= 3; }));
  server.Stall();
  Received opening;
  const RtspHandle openingHandle = Connect(server.Url("admin", "pw", "/hsub"), opening);
  EXPECT_LT(Disconnect(streamingHandle, streaming), 1s);
  EXPECT_LT(Disconnect(openingHandle, opening), 1s);
  server.Resume();
  server.Kill();
  EXPECT_EQ(streaming.afterDisconnect + opening.afterDisconnect, 0);
  std::lock_guard lock(opening.mutex);
  EXPECT_TRUE(opening.units.empty());
}

// Nor does a host name whose lookup never answers (a name server out of
// reach): the lookup ends later, and nothing is called after Disconnect.
TEST_F(RtspClient, DisconnectIsPromptWhileTheHostNameIsLookedUp) {
  Received received;
  {
    orvo::test::StalledNameLookups lookups;
    const RtspHandle handle = Connect("rtsp://admin:pw@camera.stalled.invalid:554/h264", received);
    ASSERT_TRUE(lookups.WaitForHeld(1));
    EXPECT_LT(Disconnect(handle, received), 1s);
  }
  // The abandoned connection now fails to open; it must report nothing.
  EXPECT_FALSE(received.WaitUntil([](Received& r) { return r.afterDisconnect > 0; }, 300ms));
}

TEST_F(RtspClient, KilledServerIsReportedAsLost) {
  RtspTestServer server(file_, "admin", "pw");
  Received received;
  const RtspHandle handle = Connect(server.Url("admin", "pw", "/h264"), received);
  ASSERT_TRUE(received.WaitUntil([](Received& r) { return r.units.size() >= 3; }));
  server.Kill();
  ASSERT_TRUE(received.WaitUntil([](Received& r) { return !r.statuses.empty(); }));
  EXPECT_LT(Disconnect(handle, received), 1s);
  std::lock_guard lock(received.mutex);
  EXPECT_EQ(received.statuses, std::vector<int>{0});
}

// The most memory this process has held resident so far, in KiB.
long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> value) return value;
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

using Describe = orvo::test::HostileRtspServer::Describe;
class RtspHostileServer : public RtspClient, public testing::WithParamInterface<Describe> {};

// A DESCRIBE answer whose header never ends (fast, or a line at a time,
// never quiet long enough for a read time-out), or that announces two
// gigabytes of body, is refused within the set-up's bound; the client stops
// taking the server's bytes at once, so memory stays as it was. The next
// connection (the view's reconnect) fares the same.
TEST_P(RtspHostileServer, IsRefusedWithinTheSetUpBoundAndReadOnlyABoundedPart) {
  orvo::test::HostileRtspServer server(GetParam());
  const long peakBefore = PeakResidentKiB();
  // The slow answer takes the whole bound; once shows that.
  const int attempts = GetParam() == Describe::SlowHeaderLines ? 1 : 2;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    Received received;
    const RtspHandle handle = Connect(server.Url("/h264"), received);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(received.WaitUntil([](Received& r) { return !r.statuses.empty(); }, orvo::rtsp::kSetUpBound + 20s));
    EXPECT_LT(Disconnect(handle, received), 1s);
    ASSERT_TRUE(server.WaitForEndedAnswers(attempt));
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.statuses, std::vector<int>{0});
    EXPECT_EQ(received.alive, 0);
  }
  std::vector<std::string> methods;
  for (int attempt = 1; attempt <= attempts; ++attempt) methods.insert(methods.end(), {"OPTIONS", "DESCRIBE"});
  EXPECT_EQ(server.Methods(), methods);
  // What the sockets' buffers took before the client closed, no more.
  for (const std::size_t bytes : server.AnswerBytes()) EXPECT_LT(bytes, std::size_t{64} << 20);
  EXPECT_LT(PeakResidentKiB() - peakBefore, 256 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Answers, RtspHostileServer,
                         testing::Values(Describe::HugeBody, Describe::EndlessHeaderLines, Describe::SlowHeaderLines));

TEST(RtspAccessUnits, SplitsParameterSetsOffWithFourByteStartCodes) {
  const std::vector<uint8_t> unit = {0, 0, 1, 0x27, 1, 2, 0, 0, 0, 1, 0x28, 3, 0, 0, 1, 0x06, 4, 0, 0, 1, 0x25, 5, 6};
  const orvo::rtsp::SplitUnit split = orvo::rtsp::SplitAccessUnit(unit.data(), unit.size());
  ASSERT_EQ(split.parameterSets.size(), 2u);
  EXPECT_EQ(split.parameterSets[0], (AccessUnit{0, 0, 0, 1, 0x27, 1, 2}));
  EXPECT_EQ(split.parameterSets[1], (AccessUnit{0, 0, 0, 1, 0x28, 3}));
  EXPECT_EQ(split.rest, (AccessUnit{0, 0, 0, 1, 0x06, 4, 0, 0, 0, 1, 0x25, 5, 6}));
  EXPECT_TRUE(split.hasIdr);
}

}  // namespace
