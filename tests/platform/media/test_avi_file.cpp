// Pictures written with CAVIFile read back by libavformat: uncompressed and
// Video-1 streams, the top row first whichever way the rows run, paletted
// pictures in their colours, size changes refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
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

// A packed DIB, bottom up (top down for a negative height): the top half
// red, the bottom half blue (whole 4 x 4 blocks, which Video-1 keeps in one
// colour). 8 bits and fewer hold indices into a colour table of `colours`
// entries (0: all the depth allows): 0 blue, 1 red, the rest green.
std::vector<BYTE> PackedDib(int width, int height, int bitCount = 24, DWORD colours = 0) {
  const int rows = height < 0 ? -height : height;
  const int rowBytes = ((width * bitCount + 31) / 32) * 4;
  const DWORD tableEntries = bitCount > 8 ? 0 : colours ? colours : 1u << bitCount;
  const size_t bitsOffset = sizeof(BITMAPINFOHEADER) + tableEntries * sizeof(RGBQUAD);
  std::vector<BYTE> packed(bitsOffset + rowBytes * rows);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biClrUsed = colours;
  std::memcpy(packed.data(), &header, sizeof header);
  for (DWORD i = 0; i < tableEntries; ++i) {
    const RGBQUAD entry = i == 0 ? RGBQUAD{255, 0, 0, 0} : i == 1 ? RGBQUAD{0, 0, 255, 0} : RGBQUAD{0, 255, 0, 0};
    std::memcpy(packed.data() + sizeof header + i * sizeof entry, &entry, sizeof entry);
  }
  for (int row = 0; row < rows; ++row) {
    BYTE* pixels = packed.data() + bitsOffset + row * rowBytes;
    const bool top = height < 0 ? row < rows / 2 : row >= rows / 2;
    for (int x = 0; x < width; ++x) {
      if (bitCount <= 8) {
        const int bit = x * bitCount;
        pixels[bit / 8] |= (top ? 1 : 0) << (8 - bitCount - bit % 8);
      } else {
        pixels[x * (bitCount / 8) + 0] = top ? 0 : 255;
        pixels[x * (bitCount / 8) + 2] = top ? 255 : 0;
      }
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

TEST(AviFile, TheTopRowReadsBackInItsColourWhateverTheRowOrderAndDepth) {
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
      {"uncompressed, 8 bits bottom up", false, PackedDib(kWidth, kHeight, 8)},
      {"uncompressed, 8 bits top down, 2 colours", false, PackedDib(kWidth, -kHeight, 8, 2)},
      {"uncompressed, 4 bits bottom up, 3 colours", false, PackedDib(kWidth, kHeight, 4, 3)},
      {"uncompressed, 1 bit top down", false, PackedDib(kWidth, -kHeight, 1)},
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

// The payload of the clip's first stream format chunk ("strf").
std::vector<BYTE> StreamFormat(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = bytes.find("strf");
  if (at == std::string::npos || at + 8 > bytes.size()) return {};
  DWORD size = 0;
  std::memcpy(&size, bytes.data() + at + 4, sizeof size);
  if (size > bytes.size() - at - 8) return {};
  return std::vector<BYTE>(bytes.begin() + at + 8, bytes.begin() + at + 8 + size);
}

TEST(AviFile, APalettedStreamsFormatIsItsHeaderFollowedByEveryColourOfItsDepth) {
  ProgramFolder folder;
  const std::string path = folder.path() + "/paletted.avi";
  ASSERT_EQ(WriteOnePicture(path, false, PackedDib(kWidth, kHeight, 8, 2)), std::make_pair(1, true));
  const std::vector<BYTE> format = StreamFormat(path);
  ASSERT_EQ(format.size(), sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  BITMAPINFOHEADER header;
  std::memcpy(&header, format.data(), sizeof header);
  EXPECT_EQ(header.biSize, sizeof header);  // readers find the colours right after it
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biClrUsed, 256u);
  const BYTE* colours = format.data() + sizeof header;
  EXPECT_EQ(std::vector<BYTE>(colours, colours + 12), (std::vector<BYTE>{255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(AviFile, APalettedPictureForVideoOneIsRefusedAndLeavesTheObjectNotOk) {
  ProgramFolder folder;
  EXPECT_EQ(WriteOnePicture(folder.path() + "/paletted.avi", true, PackedDib(kWidth, kHeight, 8)),
            std::make_pair(0, false));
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
