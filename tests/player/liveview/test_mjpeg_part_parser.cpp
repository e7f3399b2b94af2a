// The byte-wise reader of multipart Motion-JPEG streams, fed the fake
// camera's own encoding of parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peers/mjpeg_stream.h"
#include "player/liveview/parsers/mjpeg_part_parser.h"

namespace {

using orvo::test::EncodeMjpegPart;
using orvo::test::MjpegPart;

// A JPEG-like body of `length` bytes: FF D8 ... and FF D9 unless `broken`.
std::string Body(std::size_t length, char fill, bool broken = false) {
  // The body must be at least 2 bytes long, since the last two bytes are overwritten as the end
  // marker.
  std::string body(length, fill);
  body[0] = '\xFF';
  body[1] = '\xD8';
  body[length - 2] = '\xFF';
  body[length - 1] = broken ? '\x00' : '\xD9';
  return body;
}

struct Stored {
  std::string jpeg;
  std::string time;
};

// The whole stream goes in with one Feed call, and the callback copies each stored part, so the
// result lists parts in the order the parser handed them on.
std::vector<Stored> Parse(const std::string& stream) {
  std::vector<Stored> stored;
  MjpegPartParser parser([&](const uint8_t* jpeg, int length, const std::string& time) {
    stored.push_back({std::string(reinterpret_cast<const char*>(jpeg), length), time});
  });
  parser.Feed(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  return stored;
}

// Of the six parts, only three survive: the one of exactly kMjpegMaxJpegBytes, the one with a
// lower-case length key, and the last one. Each dropped part must not swallow the part that
// follows it.
TEST(MjpegPartParser, StoresWholePartsAndDropsBrokenOrOversizedOnesWithoutLosingTheNext) {
  const std::string exact = Body(kMjpegMaxJpegBytes, 'a');
  const std::string next = Body(100, 'c');
  std::string stream;
  stream += EncodeMjpegPart({Body(300000, 'x')});               // longer than a JPEG may be
  stream += EncodeMjpegPart({exact});                           // exactly the largest
  stream += EncodeMjpegPart({Body(50, 'b', /*broken=*/true)});  // no FF D9 at its end
  stream += EncodeMjpegPart({next, "", -1, /*lowerCaseLengthKey=*/true});
  // This part announces a length of 0 while carrying 80 bytes, and the parser must drop it.
  MjpegPart tooShort{Body(80, 'd')};
  tooShort.announcedLength = 0;
  stream += EncodeMjpegPart(tooShort);
  stream += EncodeMjpegPart({Body(90, 'e')});

  const auto stored = Parse(stream);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].jpeg, exact);
  EXPECT_EQ(stored[1].jpeg, next);
  EXPECT_EQ(stored[2].jpeg, Body(90, 'e'));
}

TEST(MjpegPartParser, AHeaderWithoutItsBlankLineWithinTheBoundIsDroppedAndTheStreamGoesOn) {
  MjpegPart endless{Body(60, 'f')};
  // This 400-byte header line leaves no blank line within the parser's bound, so the part is
  // dropped and the next one must still be found.
  endless.extraHeader = "X-Padding: " + std::string(400, 'p');
  const std::string good = Body(70, 'g');
  const auto stored = Parse(EncodeMjpegPart(endless) + EncodeMjpegPart({good}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].jpeg, good);
}

TEST(MjpegPartParser, APartWithoutLengthKeepsTheLengthOfThePartBefore) {
  const std::string first = Body(64, 'h');
  const std::string second = Body(64, 'i');
  // The second part is written by hand with no Content-Length, so it is read with the 64 bytes of
  // the first part, which match its size.
  const std::string stream = EncodeMjpegPart({first}) + "--myboundary\r\nContent-Type: image/jpeg\r\n\r\n" + second;
  const auto stored = Parse(stream);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].jpeg, second);
}

TEST(MjpegPartParser, TimeTextOfContentAuthLosesOnlyMilliseconds) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"2016-01-02 10:11:12.345", "2016-01-02 10:11:12"},
      {"10:11", "10:11"},
      {"2016-01-02 10:11:12", "2016-01-02 10:11:12"},
      {"1.5:2", "1.5:2"},
  };
  // Only a fraction after the seconds of a full time is cut off; "10:11" and "1.5:2" come through
  // unchanged.
  for (const auto& c : cases) {
    const auto stored = Parse(EncodeMjpegPart({Body(40, 'j'), c.value}));
    ASSERT_EQ(stored.size(), 1u) << c.value;
    EXPECT_EQ(stored[0].time, c.text) << c.value;
  }
}

}  // namespace
