/*
 * Tests the block stream reader by building streams of little-endian words by hand and feeding
 * them in pieces cut at chosen offsets, then checking that every payload the callback receives is
 * whole. Block writes a 24-byte header of six words (marker, payload size, number, number minus
 * one, time and 7) ahead of its payload. Frame writes a 12-byte frame header whose first word
 * holds the length in its low bits and the kind in its top byte. FeedCut copies each piece into a
 * Seen record, and the offsets in kCuts land inside headers, inside payloads and on their edges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/playback/parsers/block_stream.h"

namespace {

// Writes the low byte first, so 0x01020304 becomes the bytes 04 03 02 01.
void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

std::string Block(uint32_t marker, const std::string& payload, uint32_t number, int32_t time) {
  std::string out;
  for (uint32_t word : {marker, static_cast<uint32_t>(payload.size()), number, number - 1, static_cast<uint32_t>(time), 7u})
    Put32(out, word);
  return out + payload;
}

std::string Frame(const std::string& data, uint8_t kind, uint32_t time, uint32_t hundredths, uint32_t length = 0) {
  std::string out;
  // A zero length falls back to the data's size, while a nonzero one may claim more bytes than
  // follow; "defgh" of kind 0x22 gives the word 0x22000005.
  Put32(out, (length ? length : static_cast<uint32_t>(data.size())) | static_cast<uint32_t>(kind) << 24);
  Put32(out, time);
  Put32(out, hundredths);
  return out + data;
}

struct Seen {
  std::string data;
  uint32_t block;
  int32_t time;
  uint32_t frameTime;
  int selector;
};

// Feeds `stream` in pieces cut at `cuts` (offsets) and collects what came out.
std::vector<Seen> FeedCut(BlockStreamReader& reader, const std::string& stream, std::vector<std::size_t> cuts) {
  std::vector<Seen> seen;
  // The stream's size is added as the last cut, so the final piece always runs to the end; the
  // cuts must not decrease, or cut - at wraps around.
  cuts.push_back(stream.size());
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    cut = std::min(cut, stream.size());
    // The bytes are copied at once, so each Seen keeps its own string and does not point into the
    // reader.
    reader.Feed(reinterpret_cast<const uint8_t*>(stream.data()) + at, cut - at, [&](const StreamPiece& piece) {
      seen.push_back({std::string(reinterpret_cast<const char*>(piece.data), piece.size), piece.block.blockNumber,
                      piece.block.time, piece.frame.time, piece.frame.DecoderSelector()});
      return true;
    });
    at = cut;
  }
  return seen;
}

// The first block's header ends at 24 and its 13-byte picture at 37, so 23, 24, 25, 36 and 37 fall
// on both sides of those edges; the last list cuts byte by byte through the first header.
const std::vector<std::vector<std::size_t>> kCuts = {
    {}, {1}, {23}, {24}, {25}, {30}, {36}, {37}, {50}, {5, 10, 27, 40}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 30, 31}};

// Headers and pictures split anywhere come out whole; both markers count.
TEST(BlockStream, PicturesAreWholeWhereverTheReadsEnd) {
  const std::string stream = Block(BLOCK_MARKER, "first-picture", 5, 100) + Block(BLOCK_MARKER_ALT, "second", 6, 101) +
                             Block(BLOCK_MARKER, "", 7, 102);
  for (const auto& cuts : kCuts) {
    BlockStreamReader reader(BlockStreamReader::Payload::Picture);
    const std::vector<Seen> seen = FeedCut(reader, stream, cuts);
    // The third block's empty picture still counts as a piece.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].data, "first-picture");
    EXPECT_EQ(seen[1].data, "second");
    EXPECT_EQ(seen[1].block, 6u);
    EXPECT_EQ(seen[2].time, 102);
    EXPECT_FALSE(reader.ended());
  }
}

// Frames of video blocks, split anywhere, come out whole with their own
// times and selectors; the next block follows the last frame.
TEST(BlockStream, FramesAreWholeWhereverTheReadsEnd) {
  // The first block's payload is 12 + 3 + 12 + 5 = 32 bytes, holding two frames with different
  // kinds.
  const std::string stream = Block(BLOCK_MARKER, Frame("abc", 0x12, 100, 0) + Frame("defgh", 0x22, 100, 20), 1, 100) +
                             Block(BLOCK_MARKER, Frame("i", 0x12, 101, 0), 2, 101);
  for (const auto& cuts : kCuts) {
    BlockStreamReader reader(BlockStreamReader::Payload::Frames);
    const std::vector<Seen> seen = FeedCut(reader, stream, cuts);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].data, "abc");
    EXPECT_EQ(seen[1].data, "defgh");
    EXPECT_EQ(seen[1].selector, 2);
    EXPECT_EQ(seen[2].data, "i");
    EXPECT_EQ(seen[2].frameTime, 101u);
    EXPECT_FALSE(reader.ended());
  }
}

// Every bad marker or length ends the stream before anything of it is
// handed over; what came before is kept.
TEST(BlockStream, BadMarkersAndLengthsEndTheStream) {
  const std::string good = Block(BLOCK_MARKER, Frame("ok", 0x12, 1, 0), 1, 1);
  const std::string tooBig(MAX_FRAME_LENGTH + 1, 'x');
  struct Case {
    const char* name;
    BlockStreamReader::Payload payload;
    std::string bad;
  } cases[] = {
      {"marker", BlockStreamReader::Payload::Frames, Block(0x12345678, Frame("zz", 0x12, 1, 0), 2, 2)},
      {"picture beyond the buffer", BlockStreamReader::Payload::Picture, Block(BLOCK_MARKER, std::string(MAX_BLOCK_PICTURE + 1, 'p'), 2, 2)},
      {"frame of length 0", BlockStreamReader::Payload::Frames, Block(BLOCK_MARKER, Frame("", 0x12, 1, 0), 2, 2)},
      {"frame beyond the buffer", BlockStreamReader::Payload::Frames, Block(BLOCK_MARKER, Frame(tooBig, 0x12, 1, 0), 2, 2)},
      {"frame beyond its block", BlockStreamReader::Payload::Frames, Block(BLOCK_MARKER, Frame("zz", 0x12, 1, 0, 40), 2, 2) + std::string(40, 'y')},
      {"block ends inside a frame header", BlockStreamReader::Payload::Frames, Block(BLOCK_MARKER, "12345", 2, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture cases need a good picture block, because the frames block would come out whole
    // as one picture.
    const std::string first = c.payload == BlockStreamReader::Payload::Frames ? good : Block(BLOCK_MARKER, "ok", 1, 1);
    BlockStreamReader reader(c.payload);
    // The good block is repeated after the bad one, so exactly one piece shows that nothing past
    // the bad block is read. The cut three bytes past the first block splits the bad block's
    // header.
    const std::vector<Seen> seen = FeedCut(reader, first + c.bad + first, {first.size() + 3});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].data, "ok");
    EXPECT_TRUE(reader.failed());
  }
}

}  // namespace
