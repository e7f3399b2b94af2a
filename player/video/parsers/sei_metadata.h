// The camera's metadata blocks inside H.264 SEI user data (payload type 5
// with an identifier of sixteen 0xAA bytes): {16-bit little-endian length
// of tag and payload, 16-bit big-endian tag, payload}.
#pragma once

#include <cstdint>
#include <functional>

constexpr uint16_t kSeiTagEvents = 0x5A03;
constexpr uint16_t kSeiTagMotionAreas = 0x5A04;
constexpr uint16_t kSeiTagAnalytics = 0x5A05;
constexpr uint16_t kSeiTagPowerStatus = 0x5A06;

// The index just behind the first 00 00 00 01 06 05 in data[0 .. length-1],
// or -1 (also for a length of 0 or less).
int FindSeiUserData(const uint8_t* data, int length);

// Reads the block at `cursor` and moves the cursor to the next block,
// whatever the tag. Returns the payload for the tags 0x5A03 to 0x5A06, else
// null. The block must lie before `end`: a block whose header or payload
// runs past it, or whose length is below 2, returns null and leaves the
// cursor where it was.
const uint8_t* ReadMetadataBlock(const uint8_t*& cursor, const uint8_t* end, uint16_t* tag, int* payloadLength);

// Cursor readers without callers in the program: little-endian values,
// moving the cursor on.
uint32_t ReadUInt32LE(const uint8_t*& cursor);
uint16_t ReadUInt16LE(const uint8_t*& cursor);
// The index of the last byte of the 16-bit big-endian `pattern`, or of the
// first byte of the 32-bit one; -1 when absent.
int FindLastByteOfPattern16(const uint8_t* data, int length, uint16_t pattern);
int FindFirstByteOfPattern32(const uint8_t* data, int length, uint32_t pattern);

// One metadata block as the walk hands it to a reader: its tag and its
// payload, copied and zero-terminated.
struct SeiMetadataBlock {
  uint16_t tag = 0;
  const char* payload = nullptr;
  int length = 0;  // bytes of the payload, the terminating zero not counted
};

// Walks the metadata blocks of the unit's SEI user data, handing each
// known block to `reader`. Stops at the first unknown tag, at a block that
// does not fit the payload, or when the payload is used up. Returns the
// number of blocks handed over.
using SeiBlockReader = std::function<void(const SeiMetadataBlock& block)>;
int WalkSeiMetadata(const uint8_t* unit, int length, const SeiBlockReader& reader);
