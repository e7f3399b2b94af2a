/*
 * Checks the SEI metadata parser on units built by Unit: a few leading bytes, then an SEI NAL from
 * SeiMetadataNal holding the given blocks. FindSeiUserData finds where the user data starts.
 * WalkSeiMetadata calls back once per block in stream order and stops at the first unknown tag,
 * wrong identifier byte or short length, and at any block or size that reaches past the unit.
 * ReadMetadataBlock, the little-endian readers and the pattern searches are checked on raw bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peers/sei_metadata_unit.h"
#include "player/video/parsers/sei_metadata.h"

namespace {

using Bytes = std::vector<uint8_t>;

using orvo::test::SeiMetadataNal;
Bytes Block(uint16_t tag, const std::string& payload, int length = -1) {
  return orvo::test::SeiBlock(tag, payload, length);
}

// A unit: some slice bytes, then the SEI NAL with its blocks.
Bytes Unit(const std::vector<Bytes>& blocks, const Bytes& sizeBytes = {}, uint8_t idByte = 0xAA) {
  // Six bytes come before the NAL, so the user data has to be searched for past them.
  Bytes unit = {0x00, 0x00, 0x00, 0x01, 0x67, 0x42};
  const Bytes nal = SeiMetadataNal(blocks, sizeBytes, idByte);
  unit.insert(unit.end(), nal.begin(), nal.end());
  return unit;
}

struct Seen {
  std::vector<uint16_t> tags;
  std::vector<std::string> payloads;
};

Seen Walk(const Bytes& unit) {
  Seen seen;
  WalkSeiMetadata(unit.data(), static_cast<int>(unit.size()), [&](const SeiMetadataBlock& block) {
    seen.tags.push_back(block.tag);
    // The payload is copied by length, because a block may be empty.
    seen.payloads.emplace_back(block.payload, static_cast<size_t>(block.length));
    // Reads one byte past the length: the walker must hand out each payload followed by a zero.
    EXPECT_EQ(block.payload[block.length], '\0') << "copied and terminated";
  });
  return seen;
}

TEST(SeiMetadata, FindsTheUserDataStart) {
  const Bytes unit = Unit({});
  EXPECT_EQ(FindSeiUserData(unit.data(), static_cast<int>(unit.size())), 12);
  const Bytes none = {0, 0, 0, 1, 0x65, 0x88};
  EXPECT_EQ(FindSeiUserData(none.data(), 6), -1);
  // With a length of 0 nothing is searched, so the result is -1 even on a unit that holds the NAL.
  EXPECT_EQ(FindSeiUserData(unit.data(), 0), -1);
  EXPECT_TRUE(Walk(none).tags.empty());
}

TEST(SeiMetadata, WalksKnownBlocksInOrder) {
  const Seen seen = Walk(Unit({Block(0x5A03, "IO0:1"), Block(0x5A05, "obj"), Block(0x5A06, ""), Block(0x5A04, "mm")}));
  EXPECT_EQ(seen.tags, (std::vector<uint16_t>{0x5A03, 0x5A05, 0x5A06, 0x5A04}));
  EXPECT_EQ(seen.payloads[0], "IO0:1");
  EXPECT_EQ(seen.payloads[2], "") << "a block of length 2 has an empty payload";
}

TEST(SeiMetadata, StopsWhereTheBlocksEndOrGoWrong) {
  struct Case {
    const char* what;
    Bytes unit;
    size_t blocksRead;
  };
  const Case cases[] = {
      {"unknown tag stops the walk", Unit({Block(0x5A03, "a"), Block(0x5A07, "x"), Block(0x5A04, "b")}), 1},
      {"an identifier byte other than 0xAA", Unit({Block(0x5A03, "a")}, {}, 0xAB), 0},
      {"a block length below 2", Unit({Block(0x5A03, "a"), Block(0x5A04, "", 1), Block(0x5A06, "c")}), 1},
      {"a block running past the unit", Unit({Block(0x5A03, "a"), Block(0x5A04, "bb", 400)}), 1},
      {"a size running past the unit", Unit({Block(0x5A03, "a"), Block(0x5A04, "bb")}, {0xFF, 0xFF, 0x10}), 2},
      {"a size of 16 holds no block", Unit({Block(0x5A03, "a")}, {0x10}), 0},
  };
  // blocksRead counts the callbacks made before the walk stopped. In the "size running past the
  // unit" case, both blocks lie inside the unit, so both are read even though the size bytes claim
  // more.
  for (const Case& c : cases) EXPECT_EQ(Walk(c.unit).tags.size(), c.blocksRead) << c.what;
}

TEST(SeiMetadata, SizeBytesAddUp) {
  // FF FF 10 is 255 + 255 + 16 = 526: the payload holds the identifier and
  // 510 bytes of blocks, the last block ending exactly at its end.
  std::vector<Bytes> blocks = {Block(0x5A03, std::string(250, 'x')), Block(0x5A05, std::string(252, 'y'))};
  Bytes unit = Unit(blocks, {0xFF, 0xFF, 0x10});
  EXPECT_EQ(Walk(unit).tags.size(), 2u);
  blocks[1] = Block(0x5A05, std::string(253, 'y'));  // one byte past the payload
  unit = Unit(blocks, {0xFF, 0xFF, 0x10});
  EXPECT_EQ(Walk(unit).tags.size(), 1u);
}

// A block here is a 4-byte header and then its payload. "zz" therefore ends at 6, and the next
// block's payload starts at 6 + 4 = 10.
TEST(SeiMetadata, ReadMetadataBlockMovesOnWhateverTheTag) {
  const Bytes data = [] {
    Bytes d = Block(0x1234, "zz");
    const Bytes next = Block(0x5A04, "q");
    d.insert(d.end(), next.begin(), next.end());
    return d;
  }();
  const uint8_t* cursor = data.data();
  uint16_t tag = 0;
  int n = -1;
  // An unknown tag gives nullptr, but tag and n are still filled and the cursor still moves past
  // the block.
  EXPECT_EQ(ReadMetadataBlock(cursor, data.data() + data.size(), &tag, &n), nullptr);
  EXPECT_EQ(tag, 0x1234);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(cursor, data.data() + 6);
  EXPECT_EQ(ReadMetadataBlock(cursor, data.data() + data.size(), &tag, &n), data.data() + 10);
  EXPECT_EQ(tag, kSeiTagMotionAreas);
}

TEST(SeiMetadata, CursorReadersAndPatternSearches) {
  const Bytes data = {0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0x5A, 0x03, 0x00};
  const uint8_t* cursor = data.data();
  // 78 56 34 12 read little-endian is 0x12345678, and CD AB is 0xABCD. Each read advances the
  // cursor, so 4 + 2 = 6.
  EXPECT_EQ(ReadUInt32LE(cursor), 0x12345678u);
  EXPECT_EQ(ReadUInt16LE(cursor), 0xABCD);
  EXPECT_EQ(cursor, data.data() + 6);
  // The last byte of 5A 03 is at index 7. The 32-bit pattern CD AB 5A 03 starts at index 4.
  EXPECT_EQ(FindLastByteOfPattern16(data.data(), 9, 0x5A03), 7);
  EXPECT_EQ(FindFirstByteOfPattern32(data.data(), 9, 0xCDAB5A03), 4);
  EXPECT_EQ(FindLastByteOfPattern16(data.data(), 9, 0x5A04), -1);
  EXPECT_EQ(FindFirstByteOfPattern32(data.data(), 9, 0x01020304), -1);
}

}  // namespace
