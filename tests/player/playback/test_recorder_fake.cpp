// The recorder fake's block streams, read with the player's own JPEG and
// SEI readers: what the playback views will be fed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peers/fake_recorder.h"
#include "peers/synthetic_recording.h"
#include "peers/wait_bound.h"
#include "player/core/http_stream_source.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/relay_stream_source.h"
#include "player/video/jpeg_to_bgr.h"
#include "player/video/parsers/sei_metadata.h"

namespace orvo::test {
namespace {

constexpr int32_t kStart = 1709640000;  // 2024-03-05 12:00:00 UTC

uint32_t Word(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST(RecorderFake, JpegBlocksHoldOnePictureOfTheSecondsColour) {
  const SyntheticRecording recording({.video = false, .stretches = {{kStart, kStart + 3, false}}});
  for (int32_t t = kStart; t < kStart + 3; ++t) {
    const std::string block = recording.Block(t);
    ASSERT_GE(block.size(), kBlockHeaderBytes);
    EXPECT_EQ(Word(block, 4), block.size() - kBlockHeaderBytes);
    EXPECT_EQ(Word(block, 8), static_cast<uint32_t>(t - kStart + 1));
    EXPECT_EQ(Word(block, 12), static_cast<uint32_t>(t - kStart));  // the block before, 0 for none
    EXPECT_EQ(Word(block, 16), static_cast<uint32_t>(t));
    std::vector<uint8_t> bgr(64 * 48 * 3);
    int width = 0;
    int height = 0;
    ASSERT_EQ(DecodeJpegToBgr(reinterpret_cast<const uint8_t*>(block.data()) + kBlockHeaderBytes,
                              static_cast<int>(block.size() - kBlockHeaderBytes), bgr.data(), bgr.size(), &width,
                              &height),
              1);
    const uint8_t* colour = kRecordingColours[t % 4];
    EXPECT_NEAR(bgr[2], colour[0], 8);
    EXPECT_NEAR(bgr[1], colour[1], 8);
    EXPECT_NEAR(bgr[0], colour[2], 8);
  }
  EXPECT_TRUE(recording.Block(kStart + 3).empty());
}

TEST(RecorderFake, VideoBlocksAreFramesWithAKeyFrameFirstAndAnalyticsInEach) {
  const SyntheticRecording recording({.video = true, .stretches = {{kStart, kStart + 2, false}}});
  const std::string block = recording.Block(kStart + 1);
  ASSERT_EQ(Word(block, 4), block.size() - kBlockHeaderBytes);
  std::size_t at = kBlockHeaderBytes;
  int frames = 0;
  while (at < block.size()) {
    ASSERT_LE(at + kFrameHeaderBytes, block.size());
    const uint32_t length = Word(block, at) & 0xFFFFFF;
    EXPECT_EQ(static_cast<uint8_t>(block[at + 3]), kFrameKindH264);
    EXPECT_EQ(Word(block, at + 4), static_cast<uint32_t>(kStart + 1));
    EXPECT_EQ(Word(block, at + 8), static_cast<uint32_t>(frames * 20));  // five frames a second
    const auto* unit = reinterpret_cast<const uint8_t*>(block.data()) + at + kFrameHeaderBytes;
    ASSERT_LE(at + kFrameHeaderBytes + length, block.size());
    std::vector<uint16_t> tags;
    WalkSeiMetadata(unit, static_cast<int>(length), [&](const SeiMetadataBlock& block) {
      tags.push_back(block.tag);
      EXPECT_EQ(std::string(block.payload, static_cast<std::size_t>(block.length)),
                AnalyticsRecords(RecordedAnalytics{}));
    });
    EXPECT_EQ(tags, std::vector<uint16_t>{0x5A05});
    // The key frame's parameter sets lead the block.
    const std::string data(reinterpret_cast<const char*>(unit), length);
    if (frames == 0) {
      EXPECT_NE(data.find(std::string("\x00\x00\x00\x01\x67", 5)), std::string::npos);
    }
    at += kFrameHeaderBytes + length;
    ++frames;
  }
  EXPECT_EQ(at, block.size());
  EXPECT_EQ(frames, 5);
}

// What the recording's stamp painter was asked to paint: how often each
// second, and a gate that holds every second after the first until the
// test opens it (or the test's bound passes, which the test then sees).
struct PaintLog {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  bool heldTooLong = false;
  std::map<int32_t, int> paints;

  void Paint(int32_t time) {
    std::unique_lock lock(mutex);
    ++paints[time];
    if (time == kStart) return;
    if (opened.wait_for(lock, kConditionWait, [&] { return open; })) return;
    heldTooLong = true;  // a fake that waits for them never sends: give in once
    open = true;
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    opened.notify_all();
  }
};

struct StreamCase {
  const char* name;
  bool relay;
};

class RecorderFakeStream : public testing::TestWithParam<StreamCase> {};

// A player that picks a minute gets its first picture after one second's
// pictures are made, not after the whole stream's to the end of the
// stretch; and a second asked for again is not made again.
TEST_P(RecorderFakeStream, TheFirstBlockGoesOutBeforeTheLaterSecondsAreMade) {
  PaintLog log;
  const SyntheticRecording recording(
      {.video = true,
       .stretches = {{kStart, kStart + 600, false}},
       .stamp = [&log](AVFrame*, int32_t time, int index) {
         if (index == 0) log.Paint(time);
       }});
  FakeRecorder recorder(recording, {});
  FakeHttpCamera camera;
  FakeRelayServer relay;
  recorder.ServeOn(camera);
  recorder.ServeOn(relay);
  std::unique_ptr<StreamSource> source;
  const CString query = CString(L"cmd=get_images&time=") + CString(std::to_wstring(kStart).c_str());
  if (GetParam().relay) {
    RelayStreamRequest request;
    request.address = "127.0.0.1";
    request.port = static_cast<WORD>(relay.port());
    request.start = RelayCommandText{RELAY_CMD_GET_IMAGES, query};
    request.acknowledge = true;
    source = OpenRelayStream(request).source;
  } else {
    source = OpenHttpStream(CString(camera.BaseUrl().c_str()) + L"/user/nph-2dbcmd.cgi?" + query, L"", L"").source;
  }
  ASSERT_NE(source, nullptr);
  std::string first;
  std::vector<uint8_t> buffer(0x10000);
  while (first.size() < kBlockHeaderBytes || first.size() < kBlockHeaderBytes + Word(first, 4)) {
    const int read = source->Read(buffer.data(), static_cast<int>(buffer.size()));
    ASSERT_GT(read, 0);
    first.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(read));
  }
  EXPECT_EQ(Word(first, 16), static_cast<uint32_t>(kStart));
  log.Open();
  source.reset();
  EXPECT_EQ(recording.Block(kStart), first.substr(0, kBlockHeaderBytes + Word(first, 4)));
  std::lock_guard lock(log.mutex);
  EXPECT_FALSE(log.heldTooLong) << "the stream waited for later seconds before its first block";
  EXPECT_EQ(log.paints[kStart], 1) << "the second's pictures were made again";
}

INSTANTIATE_TEST_SUITE_P(Paths, RecorderFakeStream, testing::Values(StreamCase{"Http", false}, StreamCase{"Relay", true}),
                         [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvo::test
