/*
 * Finds the H.264 SEI user-data message in a unit and walks its tagged metadata blocks, handing
 * each known block to a callback. WalkSeiMetadata decodes the SEI size and checks a 16-byte 0xAA
 * prefix. It then calls ReadMetadataBlock until a block fails to read or carries an unknown tag.
 */
#include "player/video/parsers/sei_metadata.h"

#include <string.h>

#include <vector>

int FindSeiUserData(const uint8_t* data, int length) {
  static const uint8_t kStart[] = {0x00, 0x00, 0x00, 0x01, 0x06, 0x05};
  if (!data || length < 6) return -1;
  // Every picture of every view is searched, most of them without SEI data:
  // the library's search skips ahead where a byte loop would not.
  const void* found = memmem(data, static_cast<size_t>(length), kStart, sizeof kStart);
  return found ? static_cast<int>(static_cast<const uint8_t*>(found) - data) + 6 : -1;
}

const uint8_t* ReadMetadataBlock(const uint8_t*& cursor, const uint8_t* end, uint16_t* tag, int* payloadLength) {
  if (!cursor || end - cursor < 4) return nullptr;
  // The little-endian length includes the big-endian 2-byte tag. Example: bytes 06 00 01 02 give
  // length 6, tag 0x0102, 4 payload bytes, and a cursor advance of 8.
  const int length = cursor[0] | (cursor[1] << 8);
  if (length < 2 || end - cursor < 2 + length) return nullptr;
  *tag = static_cast<uint16_t>((cursor[2] << 8) | cursor[3]);
  *payloadLength = length - 2;
  const uint8_t* payload = cursor + 4;
  cursor += 4 + (length - 2);
  // The cursor has already moved past an unknown tag, but returning null makes WalkSeiMetadata
  // stop at that block.
  const bool known = *tag >= kSeiTagEvents && *tag <= kSeiTagPowerStatus;
  return known ? payload : nullptr;
}

uint32_t ReadUInt32LE(const uint8_t*& cursor) {
  const uint32_t v = cursor[0] | (cursor[1] << 8) | (cursor[2] << 16) | (static_cast<uint32_t>(cursor[3]) << 24);
  cursor += 4;
  return v;
}

uint16_t ReadUInt16LE(const uint8_t*& cursor) {
  const uint16_t v = static_cast<uint16_t>(cursor[0] | (cursor[1] << 8));
  cursor += 2;
  return v;
}

int FindLastByteOfPattern16(const uint8_t* data, int length, uint16_t pattern) {
  for (int i = 0; data && i + 2 <= length; ++i)
    if (data[i] == (pattern >> 8) && data[i + 1] == (pattern & 0xFF)) return i + 1;
  return -1;
}

int FindFirstByteOfPattern32(const uint8_t* data, int length, uint32_t pattern) {
  for (int i = 0; data && i + 4 <= length; ++i) {
    const uint32_t v = (static_cast<uint32_t>(data[i]) << 24) | (data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3];
    if (v == pattern) return i;
  }
  return -1;
}

int WalkSeiMetadata(const uint8_t* unit, int length, const SeiBlockReader& reader) {
  const int start = FindSeiUserData(unit, length);
  if (start < 0) return 0;
  const uint8_t* unitEnd = unit + length;
  const uint8_t* p = unit + start;
  long size = 0;
  // Each 0xFF byte adds 255 to the size before the final byte. Example: FF 10 gives 271.
  while (p < unitEnd && *p == 0xFF) {
    size += 255;
    ++p;
  }
  if (p >= unitEnd) return 0;
  size += *p++;
  const uint8_t* payload = p;
  // The blocks must stay inside both the SEI payload and the unit.
  const uint8_t* payloadEnd = unitEnd - payload < size ? unitEnd : payload + size;
  if (size <= 16 || payloadEnd - payload < 16) return 0;
  for (int i = 0; i < 16; ++i)
    if (payload[i] != 0xAA) return 0;

  int blocks = 0;
  const uint8_t* cursor = payload + 16;
  std::vector<char> copy;
  while (cursor - payload < size) {
    uint16_t tag = 0;
    int n = 0;
    const uint8_t* data = ReadMetadataBlock(cursor, payloadEnd, &tag, &n);
    if (!data) break;
    // The copy adds a terminator so text payloads read as C strings. It is reused for each block,
    // so its data is valid only during the callback.
    copy.assign(data, data + n);
    copy.push_back('\0');
    reader(SeiMetadataBlock{tag, copy.data(), n});
    ++blocks;
  }
  return blocks;
}
