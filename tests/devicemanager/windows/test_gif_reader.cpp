// The block walk of GIF pictures: frames with their delays and disposal
// methods, single-frame pictures cut from them, and data that ends early.
#include <gtest/gtest.h>

#include <vector>

#include "devicemanager/windows/parsers/gif_reader.h"

namespace {

// A 4 x 2 GIF: a two-entry global colour table (background entry 1: blue),
// an application extension, then `frames` frames of 2 x 1 pixels, each with
// a graphic control extension (delay, disposal) when delay >= 0, a comment
// between them, and the trailer.
std::vector<BYTE> MakeGif(const std::vector<std::pair<int, int>>& frames, const char* version = "89a") {
  std::vector<BYTE> g = {'G', 'I', 'F', BYTE(version[0]), BYTE(version[1]), BYTE(version[2]), 4, 0, 2, 0, 0x80, 1, 0};
  g.insert(g.end(), {255, 0, 0, 0, 0, 255});
  g.insert(g.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
  int x = 0;
  for (const auto& [delay, disposal] : frames) {
    if (delay >= 0) {
      g.insert(g.end(), {0x21, 0xF9, 4, BYTE(disposal << 2), BYTE(delay & 0xFF), BYTE(delay >> 8), 0, 0});
    }
    g.insert(g.end(), {0x2C, BYTE(x), 0, 1, 0, 2, 0, 1, 0, 0});  // left x, top 1, 2 x 1, no local table
    g.insert(g.end(), {2, 2, 0x4C, 0x01, 0});                    // LZW code size 2, one sub-block
    g.insert(g.end(), {0x21, 0xFE, 2, 'h', 'i', 0});              // a comment
    x += 2;
  }
  g.push_back(0x3B);
  return g;
}

}  // namespace

TEST(GifReader, WalksFramesWithDelaysAndDisposal) {
  const std::vector<BYTE> data = MakeGif({{3, 2}, {20, 3}, {-1, 0}});
  GifStructure gif;
  ASSERT_TRUE(ReadGifStructure(data.data(), data.size(), gif));
  EXPECT_EQ(gif.screenWidth, 4);
  EXPECT_EQ(gif.screenHeight, 2);
  EXPECT_EQ(gif.background, RGB(0, 0, 255));
  EXPECT_EQ(gif.headerEnd, 19u);
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames[0].delay, 3);
  EXPECT_EQ(gif.frames[0].disposal, 2);
  EXPECT_EQ(gif.frames[1].delay, 20);
  EXPECT_EQ(gif.frames[1].disposal, 3);
  EXPECT_EQ(gif.frames[1].left, 2);
  EXPECT_EQ(gif.frames[1].top, 1);
  EXPECT_EQ(gif.frames[1].width, 2);
  EXPECT_EQ(gif.frames[1].height, 1);
  EXPECT_EQ(gif.frames[2].delay, -1);
  EXPECT_EQ(data[gif.frames[1].begin], 0x21);  // starts at its control extension
  EXPECT_EQ(data[gif.frames[2].begin], 0x2C);  // or at its image

  // A frame cut out is a GIF of that one frame.
  const std::vector<BYTE> single = BuildSingleFrameGif(data.data(), gif, 1);
  GifStructure one;
  ASSERT_TRUE(ReadGifStructure(single.data(), single.size(), one));
  ASSERT_EQ(one.frames.size(), 1u);
  EXPECT_EQ(one.frames[0].delay, 20);
  EXPECT_EQ(one.frames[0].left, 2);
  EXPECT_EQ(single.back(), 0x3B);

  // Another version text is read all the same.
  const std::vector<BYTE> old = MakeGif({{5, 1}}, "87a");
  ASSERT_TRUE(ReadGifStructure(old.data(), old.size(), gif));
  EXPECT_EQ(gif.frames.size(), 1u);
}

TEST(GifReader, StopsWhereTheDataEnds) {
  const std::vector<BYTE> data = MakeGif({{3, 2}, {20, 3}});
  GifStructure gif;
  ASSERT_TRUE(ReadGifStructure(data.data(), data.size(), gif));
  const std::size_t firstEnd = gif.frames[0].end;
  for (std::size_t cut = 0; cut < data.size(); ++cut) {
    const bool ok = ReadGifStructure(data.data(), cut, gif);
    if (cut < firstEnd) {
      EXPECT_FALSE(ok) << cut;
    } else {
      ASSERT_TRUE(ok) << cut;
      for (const auto& f : gif.frames) EXPECT_LE(f.end, cut) << cut;
    }
  }
  const BYTE notGif[] = {'P', 'N', 'G', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
  EXPECT_FALSE(ReadGifStructure(notGif, sizeof notGif, gif));
  const BYTE noFrame[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
  EXPECT_FALSE(ReadGifStructure(noFrame, sizeof noFrame, gif));
  // A colour table larger than the data.
  const BYTE shortTable[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0, 1, 2, 3};
  EXPECT_FALSE(ReadGifStructure(shortTable, sizeof shortTable, gif));
  // A background index past the colour table keeps the default colour.
  std::vector<BYTE> farBackground = MakeGif({{3, 2}});
  farBackground[11] = 200;
  ASSERT_TRUE(ReadGifStructure(farBackground.data(), farBackground.size(), gif));
  EXPECT_EQ(gif.background, RGB(255, 255, 255));
}

TEST(GifReader, FrameDurations) {
  const std::pair<int, int> cases[] = {{-1, 100}, {0, 100}, {3, 100}, {4, 100}, {5, 50}, {20, 200}};
  for (const auto& [delay, ms] : cases) EXPECT_EQ(GifFrameDurationMs(delay), ms) << delay;
}
