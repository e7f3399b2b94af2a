#include <gtest/gtest.h>

#include <vector>

#include "player/liveview/parsers/parameter_set_gate.h"
#include "player/liveview/streams/live_stream_context.h"
#include "player/liveview/streams/rtsp_url.h"

namespace {

using Unit = std::vector<uint8_t>;

Unit Nal(uint8_t header, size_t bodyBytes = 3) {
  Unit unit = {0, 0, 0, 1, header};
  unit.resize(5 + bodyBytes, 0x11);
  return unit;
}

// What the gate answers for each unit in turn: the bytes it feeds, or
// nothing.
std::vector<Unit> Feed(ParameterSetGate& gate, const std::vector<Unit>& units) {
  std::vector<Unit> fed;
  for (const Unit& unit : units) {
    size_t size = 0;
    const uint8_t* out = gate.Take(unit.data(), unit.size(), &size);
    fed.push_back(out ? Unit(out, out + size) : Unit{});
  }
  return fed;
}

Unit Joined(const Unit& a, const Unit& b) {
  Unit joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

TEST(ParameterSetGate, FeedsTheLatestSpsWithItsPpsThenEverything) {
  const Unit slice = Nal(0x65), sps = Nal(0x27), otherSps = Nal(0x67, 5), pps = Nal(0x28);
  const Unit shortCode = {0, 0, 1, 0x67, 1, 2};
  ParameterSetGate gate;
  EXPECT_EQ(Feed(gate, {slice, shortCode, pps, sps, otherSps, slice, pps, slice, shortCode}),
            (std::vector<Unit>{{}, {}, {}, {}, {}, {}, Joined(otherSps, pps), slice, shortCode}));
  EXPECT_FALSE(gate.Waiting());
}

TEST(ParameterSetGate, SkipsSetsThatDoNotFit) {
  const Unit longSps = Nal(0x67, ParameterSetGate::kCapacity), sps = Nal(0x67, 60),
             longPps = Nal(0x68, ParameterSetGate::kCapacity - 50);
  ParameterSetGate gate;
  EXPECT_EQ(Feed(gate, {longSps, Nal(0x68), sps, longPps}), (std::vector<Unit>{{}, {}, {}, {}}));
  EXPECT_TRUE(gate.Waiting());
}

// Sets longer than 128 bytes (a camera with many options) pass whole.
TEST(ParameterSetGate, KeepsLongSetsUpToAUnit) {
  const Unit sps = Nal(0x67, 300), pps = Nal(0x68, 200);
  ParameterSetGate gate;
  EXPECT_EQ(Feed(gate, {sps, pps}), (std::vector<Unit>{{}, Joined(sps, pps)}));
  EXPECT_FALSE(gate.Waiting());
}

TEST(LiveFrameQueue, TakingWithMoreThan150WaitingDropsTheRest) {
  for (const int queued : {150, 151}) {
    LiveStreamContext context;
    for (int i = 0; i < queued; ++i) context.QueueFrame(reinterpret_cast<const BYTE*>(&i), sizeof i);
    CVideoFrame frame{};
    ASSERT_TRUE(context.TakeFrame(frame));
    EXPECT_EQ(*reinterpret_cast<int*>(frame.Data), 0);
    std::free(frame.Data);
    EXPECT_EQ(context.QueuedFrames(), queued == 151 ? 0u : 149u);
  }
  LiveStreamContext unread;  // nobody takes: the queue stays bounded
  for (int i = 0; i < 1000; ++i) unread.QueueFrame(reinterpret_cast<const BYTE*>(&i), sizeof i);
  EXPECT_LE(unread.QueuedFrames(), LiveStreamContext::kQueueBound);
  unread.FlushFrames();
  EXPECT_EQ(unread.QueuedFrames(), 0u);
}

TEST(RtspUrl, EncodesCredentialsAndChecksHostAndPort) {
  EXPECT_EQ(PercentEncode("a-Z_0.~ p/w@:d%\xC3\xA9"), "a-Z_0.~%20p%2Fw%40%3Ad%25%C3%A9");
  EXPECT_EQ(BuildRtspUrl(L"ad min", L"p/w@", L"cam.local", L"554", L"Secondary"),
            "rtsp://ad%20min:p%2Fw%40@cam.local:554/hsub");
  EXPECT_EQ(BuildRtspUrl(L"u", L"p", L"10.0.0.2", L"8554", L"primary"), "rtsp://u:p@10.0.0.2:8554/h264");
  EXPECT_EQ(BuildRtspUrl(L"u", L"p", L"10.0.0.2", L"8554", L""), "rtsp://u:p@10.0.0.2:8554/h264");
  for (const wchar_t* host : {L"", L"evil.com/x", L"a@b", L"a:1", L"a b"})
    EXPECT_EQ(BuildRtspUrl(L"u", L"p", host, L"554", L""), "") << host;
  for (const wchar_t* port : {L"", L"0", L"65536", L"55a", L"-1", L"123456"})
    EXPECT_EQ(BuildRtspUrl(L"u", L"p", L"cam", port, L""), "") << port;
  EXPECT_EQ(CheckedProfile(L"secondary"), L"secondary");
  EXPECT_EQ(CheckedProfile(L"primary&x=1"), L"");
}

}  // namespace
