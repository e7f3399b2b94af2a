// The recorder fake's block streams, read with the player's own JPEG and
// SEI readers: what the playback views will be fed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "peers/synthetic_recording.h"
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

}  // namespace
}  // namespace orvo::test
