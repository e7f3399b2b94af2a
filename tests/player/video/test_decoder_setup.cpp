/*
 * Checks the video setup helpers. DecodeJpegToBgr decodes into a caller's buffer of BGR rows
 * padded to a multiple of 4 bytes. CreateBmpImage builds a bitmap header and CopyRowsAligned makes
 * a padded copy of packed rows. CreateH264Decoder fills the decoder parameters and puts a new
 * decoder in the caller's slot. The H.264 test first gives it input that makes it answer
 * kStatusNeedMoreData, then the first unit from the test encoder, and finally decodes a frame so
 * the timed colour converter is run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "peers/h264_test_encoder.h"
#include "peers/test_jpeg.h"
#include "player/video/bmp_image.h"
#include "player/video/h264_decoder_setup.h"
#include "player/video/jpeg_to_bgr.h"

namespace {

// Copies the string from MakeTestJpeg into bytes, so the decoder can be given a pointer and a
// length.
std::vector<uint8_t> MakeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  const std::string jpeg = orvo::test::MakeTestJpeg(width, height, r, g, b);
  return std::vector<uint8_t>(jpeg.begin(), jpeg.end());
}

// 101 pixels of 3 bytes make 303 bytes, which round up to a row stride of 304. The buffer is
// filled with 0xEE so that any byte the decoder leaves alone still shows.
TEST(DecodeJpegToBgr, WritesAlignedBgrRowsAndKeepsThePadding) {
  const auto jpeg = MakeJpeg(101, 4, 250, 10, 20);
  std::vector<uint8_t> out(304 * 4, 0xEE);
  int width = 0, height = 0;
  ASSERT_EQ(DecodeJpegToBgr(jpeg.data(), static_cast<int>(jpeg.size()), out.data(), out.size(), &width, &height), 1);
  EXPECT_EQ(width, 101);
  EXPECT_EQ(height, 4);
  for (int row = 0; row < 4; ++row) {
    const uint8_t* p = out.data() + row * 304;
    // JPEG is lossy, so each colour is compared within 4. The last pixel starts at byte 300, which
    // puts its B, G and R at 300, 301 and 302.
    EXPECT_NEAR(p[0], 20, 4);     // B
    EXPECT_NEAR(p[2], 250, 4);    // R
    EXPECT_NEAR(p[302], 250, 4);  // last pixel's R
    EXPECT_EQ(p[303], 0xEE) << "the row's last byte is left as it was";
  }
}

// 64 pixels give 192 bytes per row, already a multiple of 4, so 32 rows need 6144 bytes. The
// buffer is one byte short.
TEST(DecodeJpegToBgr, RefusesPicturesLargerThanTheBufferAndBadData) {
  const auto jpeg = MakeJpeg(64, 32, 1, 2, 3);
  std::vector<uint8_t> out(64 * 3 * 32 - 1, 0xEE);
  int width = 0, height = 0;
  EXPECT_EQ(DecodeJpegToBgr(jpeg.data(), static_cast<int>(jpeg.size()), out.data(), out.size(), &width, &height), 0);
  // The width is already reported when the call fails, so the header is read before the size check
  // and before any pixel is written.
  EXPECT_EQ(width, 64) << "the header was read";
  EXPECT_EQ(out[0], 0xEE) << "nothing written";
  const uint8_t junk[] = {0xFF, 0xD8, 0x00, 0x01, 0x02};
  EXPECT_EQ(DecodeJpegToBgr(junk, sizeof(junk), out.data(), out.size(), &width, &height), 0);
  // This buffer is exactly large enough, so the failure below comes only from the 40-byte cut.
  std::vector<uint8_t> big(64 * 3 * 32);
  EXPECT_EQ(DecodeJpegToBgr(jpeg.data(), 40, big.data(), big.size(), &width, &height), 0) << "cut in its header";
}

TEST(BmpImage, HeaderOfATopDownBitmap) {
  uint8_t* block = CreateBmpImage(2, 3, 3);
  ASSERT_NE(block, nullptr);
  // memcpy reads the 4-byte field at any offset without an unaligned access.
  auto le32 = [&](int at) {
    uint32_t v;
    std::memcpy(&v, block + at, 4);
    return v;
  };
  EXPECT_EQ(block[0], 'B');
  EXPECT_EQ(block[1], 'M');
  // The size fields follow the standard BMP layout: a 54-byte header, then 18 pixel bytes (2 rows
  // of 9, not padded).
  EXPECT_EQ(le32(2), 54u + 18u);
  EXPECT_EQ(le32(10), 54u);
  EXPECT_EQ(le32(14), 40u);
  EXPECT_EQ(le32(18), 3u);
  // A negative height marks a top-down bitmap in BMP. The field at 26 is the plane count, 28 the
  // bits per pixel and 30 the compression (0 for none).
  EXPECT_EQ(static_cast<int32_t>(le32(22)), -2);
  EXPECT_EQ(block[26], 1);
  EXPECT_EQ(block[28], 24);
  EXPECT_EQ(le32(30), 0u);
  // The block is released with delete[], as an array.
  delete[] block;
}

// Two packed rows of 3 pixels, 9 bytes each.
TEST(BmpImage, CopyRowsAlignedPadsEachRow) {
  const uint8_t rows[2 * 9] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  int stride = -1;
  uint8_t* aligned = CopyRowsAligned(rows, 3, 2, &stride);
  ASSERT_NE(aligned, nullptr);
  // 9 bytes round up to 12. Byte 12 is the first byte of row 1, which is source byte 9 (value 10).
  // Byte 20 is source byte 17 (value 18).
  EXPECT_EQ(stride, 12);
  EXPECT_EQ(aligned[12], 10);
  EXPECT_EQ(aligned[20], 18);
  delete[] aligned;
  stride = -1;
  // 5 pixels give 15 bytes, which round up to 16. With zero rows, a block is still returned and
  // the stride is still set.
  aligned = CopyRowsAligned(rows, 5, 0, &stride);
  EXPECT_NE(aligned, nullptr);
  EXPECT_EQ(stride, 16) << "written also for no rows";
  delete[] aligned;
  stride = -1;
  // A null source gives null and leaves the stride at its earlier value.
  EXPECT_EQ(CopyRowsAligned(nullptr, 3, 2, &stride), nullptr);
  EXPECT_EQ(stride, -1);
}

// The slot must hold a decoder after the call even when the call cannot complete. The parameters
// are filled in before decoding starts.
TEST(CreateH264Decoder, KeepsTheDecoderEvenWhenInitFails) {
  std::unique_ptr<UMC::H264VideoDecoder> slot;
  UMC::VideoDecoderParams params;
  TimedColorConverter converter;
  UMC::MediaDataEx input;
  const uint8_t noHeaders[] = {0, 0, 0, 1, 0x65, 0x88, 0x80};
  input.SetBufferPointer(noHeaders, sizeof(noHeaders));
  input.SetDataSize(sizeof(noHeaders));
  EXPECT_EQ(CreateH264Decoder(slot, params, converter, input), UMC::kStatusNeedMoreData);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(params.info.streamType, UMC::kStreamTypeH264);
  EXPECT_EQ(params.numThreads, 2);
  EXPECT_EQ(params.postProcessing, &converter);

  // The first unit from the test encoder of a solid picture. It is enough to open the decoder, and
  // the size it reports (64 by 48) lands in params.info.
  const auto units = orvo::test::EncodeH264(orvo::test::EncoderOptions{}, orvo::test::SolidColour(16, 128, 128));
  input.SetBufferPointer(units[0].data(), units[0].size());
  input.SetDataSize(units[0].size());
  // The decoder already in the slot is deleted and a new one made.
  struct WatchedDecoder : UMC::H264VideoDecoder {
    explicit WatchedDecoder(bool& deleted) : deleted_(deleted) {}
    ~WatchedDecoder() override { deleted_ = true; }
    bool& deleted_;
  };
  bool deleted = false;
  slot.reset(new WatchedDecoder(deleted));
  EXPECT_EQ(CreateH264Decoder(slot, params, converter, input), UMC::kStatusOk);
  EXPECT_TRUE(deleted);
  ASSERT_NE(slot.get(), nullptr);
  // The object in the slot is not a WatchedDecoder, so a new decoder replaced the old one instead
  // of reusing it.
  EXPECT_EQ(dynamic_cast<WatchedDecoder*>(slot.get()), nullptr);
  EXPECT_EQ(params.info.width, 64);
  EXPECT_EQ(params.info.height, 48);

  // The output picture needs its size and format set, and its memory allocated, before GetFrame
  // can write into it.
  UMC::VideoData output;
  output.Init(64, 48, UMC::YV12);
  output.Alloc();
  EXPECT_EQ(slot->GetFrame(&input, &output), UMC::kStatusOk);
  // A nonzero conversion time shows that the converter set as postProcessing ran on the decoded
  // picture.
  EXPECT_GT(converter.ConversionSeconds(), 0.0) << "the converter timed the picture";
}

}  // namespace
