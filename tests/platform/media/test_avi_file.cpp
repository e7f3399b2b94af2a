// Pictures written with CAVIFile read back by libavformat: uncompressed and
// Video-1 streams, the top row first whichever way the rows run, size
// changes refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/media/avifile/avi_file.h"
#include "tests/support/clip_probe.h"
#include "tests/support/program_folder.h"

namespace orvo::test {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;

// A packed 24- or 32-bit DIB, bottom up (top down for a negative height):
// the top half red, the bottom half blue (whole 4 x 4 blocks, which Video-1
// keeps in one colour).
std::vector<BYTE> PackedDib(int width, int height, int bitCount = 24) {
  const int rows = height < 0 ? -height : height;
  const int rowBytes = ((width * bitCount + 31) / 32) * 4;
  std::vector<BYTE> packed(sizeof(BITMAPINFOHEADER) + rowBytes * rows);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  std::memcpy(packed.data(), &header, sizeof header);
  const int pixelBytes = bitCount / 8;
  for (int row = 0; row < rows; ++row) {
    BYTE* pixels = packed.data() + sizeof header + row * rowBytes;
    const bool top = height < 0 ? row < rows / 2 : row >= rows / 2;
    for (int x = 0; x < width; ++x) {
      pixels[x * pixelBytes + 0] = top ? 0 : 255;
      pixels[x * pixelBytes + 2] = top ? 255 : 0;
    }
  }
  return packed;
}

// One picture into a fresh clip; the result of AddPackedDib and IsOk after.
std::pair<int, bool> WriteOnePicture(const std::string& path, bool videoOne, std::vector<BYTE> packed) {
  CAVIFile avi(CString(platform::NarrowToWide(path).c_str()), 10);
  if (videoOne) avi.CreateStream(kWidth, kHeight);
  const int result = avi.AddPackedDib(reinterpret_cast<BITMAPINFO*>(packed.data()));
  return {result, avi.IsOk() != FALSE};
}

TEST(AviFile, PicturesReadBackInTheirCodecAtTheFrameRateTopRowFirst) {
  ProgramFolder folder;
  struct Case {
    bool videoOne;
    AVCodecID codec;
  };
  for (const Case& c : {Case{false, AV_CODEC_ID_RAWVIDEO}, Case{true, AV_CODEC_ID_MSVIDEO1}}) {
    SCOPED_TRACE(c.videoOne ? "Video-1" : "uncompressed");
    const std::string path = folder.path() + "/pictures.avi";
    {
      CAVIFile avi(CString(platform::NarrowToWide(path).c_str()), 10);
      ASSERT_TRUE(avi.IsOk());
      if (c.videoOne) avi.CreateStream(kWidth, kHeight);
      std::vector<BYTE> picture = PackedDib(kWidth, kHeight);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(avi.AddPackedDib(reinterpret_cast<BITMAPINFO*>(picture.data())), 1);
      std::vector<BYTE> other = PackedDib(kWidth * 2, kHeight);
      EXPECT_EQ(avi.AddPackedDib(reinterpret_cast<BITMAPINFO*>(other.data())), -1);
      auto* info = reinterpret_cast<BITMAPINFO*>(other.data());
      EXPECT_EQ(avi.AddFrameDib(nullptr, info, other.data() + sizeof(BITMAPINFOHEADER)), 0);
      EXPECT_TRUE(avi.IsOk());
    }
    const ClipInfo clip = ProbeClip(path);
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.codec, c.codec);
    EXPECT_EQ(clip.packets, 3);
    EXPECT_EQ(clip.decodedPictures, 3);
    EXPECT_EQ(clip.width, kWidth);
    EXPECT_NEAR(clip.seconds, 0.3, 0.05);
    EXPECT_NEAR(clip.firstPictureTopLeft[0], 255, 16);
    EXPECT_NEAR(clip.firstPictureTopLeft[2], 0, 16);
  }
}

TEST(AviFile, TheTopRowReadsBackFirstWhicheverWayTheRowsRun) {
  ProgramFolder folder;
  struct Case {
    const char* name;
    bool videoOne;
    std::vector<BYTE> picture;
  };
  const Case cases[] = {
      {"uncompressed, bottom up", false, PackedDib(kWidth, kHeight)},
      {"uncompressed, top down", false, PackedDib(kWidth, -kHeight)},
      {"Video-1, bottom up", true, PackedDib(kWidth, kHeight)},
      {"Video-1, top down", true, PackedDib(kWidth, -kHeight)},
      {"Video-1, 32 bits top down", true, PackedDib(kWidth, -kHeight, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path() + "/rows.avi";
    EXPECT_EQ(WriteOnePicture(path, c.videoOne, c.picture), std::make_pair(1, true));
    const ClipInfo clip = ProbeClip(path);
    ASSERT_EQ(clip.decodedPictures, 1);
    EXPECT_NEAR(clip.firstPictureTopLeft[0], 255, 16);
    EXPECT_NEAR(clip.firstPictureTopLeft[2], 0, 16);
  }
}

TEST(AviFile, AFileThatCannotBeCreatedLeavesTheObjectNotOk) {
  ProgramFolder folder;
  CAVIFile avi(CString(platform::NarrowToWide(folder.path() + "/missing/pictures.avi").c_str()), 10);
  std::vector<BYTE> picture = PackedDib(kWidth, kHeight);
  EXPECT_EQ(avi.AddPackedDib(reinterpret_cast<BITMAPINFO*>(picture.data())), 0);
  EXPECT_FALSE(avi.IsOk());
  EXPECT_EQ(avi.AddPackedDib(reinterpret_cast<BITMAPINFO*>(picture.data())), 0);
}

}  // namespace
}  // namespace orvo::test
