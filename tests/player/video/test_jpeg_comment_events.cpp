// The camera's event keys read from a JPEG's comment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peers/test_jpeg.h"
#include "player/video/parsers/jpeg_comment_events.h"

namespace {

using orvo::test::CameraEventComment;
using orvo::test::MakeTestJpeg;

// Builds a 16 by 16 JPEG that carries the comment, takes the camera's event text out of it, and
// parses the keys for the given channel (1 unless stated).
CameraEventKeys KeysOfJpeg(const std::string& comment, int channel = 1) {
  const std::string jpeg = MakeTestJpeg(16, 16, 10, 20, 30, comment);
  return ReadCameraEventKeys(
      JpegCommentEventText(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int>(jpeg.size())), channel);
}

// V, M and T keys count only at index channel − 1: V1 on channel 2 gives 0x10, and channels 0 and
// 3 ignore index 0. IO keys do not depend on the channel: IO3:7 still sets 0x08 and IO1:0 sets
// nothing. The temperature keeps one decimal with a sign. An unknown unit letter gives F.
TEST(JpegCommentEvents, KeysOfTheViewsChannelBecomeEventBits) {
  const struct {
    std::string text;
    int channel;
    int mask;
    const wchar_t* temperature;
  } cases[] = {
      {"IO2:1", 1, 0x04, L""},
      {"IO0:1 IO1:0 IO3:7 V0:1 M0:1 T0:1 TL0:C25.500", 1, 0x79, L"+25.5 C"},
      {"M0:1 V1:1 TL1:F-3.250", 2, 0x10, L"-3.2 F"},
      {"M0:1 V0:1 T0:1", 3, 0x00, L""},
      {"IO1:1 M0:1", 0, 0x02, L""},
      {"TL0:X7", 1, 0x00, L"+7.0 F"},
  };
  for (const auto& c : cases) {
    const CameraEventKeys keys = KeysOfJpeg(CameraEventComment(c.text), c.channel);
    EXPECT_EQ(keys.mask, c.mask) << c.text;
    EXPECT_STREQ(keys.temperature.GetString(), c.temperature) << c.text;
  }
}

// The first comment is written as it stands, not wrapped by CameraEventComment, so it carries
// another identifier.
TEST(JpegCommentEvents, OnlyTheCamerasCommentCounts) {
  EXPECT_EQ(KeysOfJpeg("Y\x03IO2:1").mask, 0) << "another identifier";
  EXPECT_EQ(KeysOfJpeg("").mask, 0) << "no comment";
  EXPECT_EQ(KeysOfJpeg(CameraEventComment(std::string(300, ' ') + "IO2:1")).mask, 0) << "a key past the 262 bytes read";
}

TEST(JpegCommentEvents, ACommentRunningPastTheJpegIsReadOnlyUpToItsEnd) {
  // FF FE, a length of 200, then 'Z' 0x03 and a text that the JPEG cuts.
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0xC8, 'Z', 0x03, 'I', 'O', '1', ':', '1'};
  // The segment's length claims 200 bytes but only 5 text bytes follow, so reading stops at the
  // buffer's end. With 7 bytes, no text is left at all.
  EXPECT_EQ(JpegCommentEventText(jpeg.data(), static_cast<int>(jpeg.size())), "IO1:1");
  EXPECT_EQ(JpegCommentEventText(jpeg.data(), 7), "");
}

}  // namespace
