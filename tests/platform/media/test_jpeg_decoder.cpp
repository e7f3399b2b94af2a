// The JPEG decoder against progressive pictures: the library's usual scans
// decode, a picture padded with thousands of scans is refused, so a sender
// cannot hold a view's decode thread for seconds with one picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "peers/test_jpeg.h"
#include "platform/media/jpeg/jpeg_decoder.h"

namespace orvo::test {
namespace {

using orvo::jpeg::CJPEGDecoder;
using orvo::jpeg::JpegStatus;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const std::string kStartOfScan = "\xFF\xDA";

int CountScans(const std::string& jpeg) {
  int scans = 0;
  for (size_t at = jpeg.find(kStartOfScan); at != std::string::npos; at = jpeg.find(kStartOfScan, at + 2)) ++scans;
  return scans;
}

// The picture with its last scan repeated until it has `scans` scans; the
// bytes between a start-of-scan and the end-of-image marker are that scan.
std::string WithLastScanRepeated(const std::string& jpeg, int scans) {
  const size_t last = jpeg.rfind(kStartOfScan);
  const size_t end = jpeg.size() - 2;
  const std::string scan = jpeg.substr(last, end - last);
  std::string padded = jpeg.substr(0, end);
  for (int added = CountScans(jpeg); added < scans; ++added) padded += scan;
  return padded + jpeg.substr(end);
}

struct Decoded {
  JpegStatus status;
  std::vector<uint8_t> rows;
};

Decoded Decode(CJPEGDecoder& decoder, const std::string& jpeg) {
  Decoded decoded{orvo::jpeg::JPEG_ERR_PARAMS, std::vector<uint8_t>(kWidth * 3 * kHeight)};
  int width = 0, height = 0;
  if (decoder.SetSource(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()) != orvo::jpeg::JPEG_OK ||
      decoder.ReadHeader(&width, &height) != orvo::jpeg::JPEG_OK || width != kWidth || height != kHeight ||
      decoder.SetDestination(decoded.rows.data(), kWidth * 3, decoded.rows.size(), orvo::jpeg::JpegColorOrder::RGB) !=
          orvo::jpeg::JPEG_OK)
    return decoded;
  decoded.status = decoder.ReadData();
  return decoded;
}

TEST(JpegDecoder, ProgressivePicturesDecodeUnlessPaddedWithThousandsOfScans) {
  const std::string progressive = MakeProgressiveTestJpeg(kWidth, kHeight, 200, 40, 10);
  ASSERT_EQ(CountScans(progressive), 10) << "the library's usual progression";
  const struct {
    int scans;
    JpegStatus expected;
  } cases[] = {
      {10, orvo::jpeg::JPEG_OK},
      {40, orvo::jpeg::JPEG_OK},
      {2000, orvo::jpeg::JPEG_ERR_DECODE},
  };
  CJPEGDecoder decoder;  // one for all, so no count is carried from a picture to the next
  for (const auto& c : cases) {
    const std::string jpeg = WithLastScanRepeated(progressive, c.scans);
    ASSERT_EQ(CountScans(jpeg), c.scans);
    const Decoded decoded = Decode(decoder, jpeg);
    EXPECT_EQ(decoded.status, c.expected) << c.scans << " scans";
    if (c.expected == orvo::jpeg::JPEG_OK) {
      EXPECT_NEAR(decoded.rows[0], 200, 4) << c.scans << " scans";
    }
  }
  EXPECT_EQ(Decode(decoder, progressive).status, orvo::jpeg::JPEG_OK) << "a refused picture leaves the decoder usable";
}

}  // namespace
}  // namespace orvo::test
