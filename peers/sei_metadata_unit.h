// The camera's metadata as it rides in an H.264 stream: an SEI NAL unit of
// user data (payload type 5) with sixteen 0xAA identifier bytes and the
// blocks {16-bit little-endian length of tag and payload, 16-bit
// big-endian tag, payload}. For the camera fakes and the readers' tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::test {

using SeiBytes = std::vector<uint8_t>;

// A block; `length` overrides the length field (-1: the true one).
inline SeiBytes SeiBlock(uint16_t tag, const std::string& payload, int length = -1) {
  const int n = length >= 0 ? length : static_cast<int>(payload.size()) + 2;
  SeiBytes b = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(tag >> 8),
                static_cast<uint8_t>(tag & 0xFF)};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// The NAL unit from its start code to its stop bit; `sizeBytes` overrides
// the payload size bytes, `idByte` the eighth identifier byte.
inline SeiBytes SeiMetadataNal(const std::vector<SeiBytes>& blocks, const SeiBytes& sizeBytes = {},
                               uint8_t idByte = 0xAA) {
  SeiBytes body(16, 0xAA);
  body[7] = idByte;
  for (const SeiBytes& b : blocks) body.insert(body.end(), b.begin(), b.end());
  SeiBytes nal = {0x00, 0x00, 0x00, 0x01, 0x06, 0x05};
  SeiBytes size = sizeBytes;
  if (size.empty()) {
    size_t n = body.size();
    for (; n >= 255; n -= 255) size.push_back(0xFF);
    size.push_back(static_cast<uint8_t>(n));
  }
  nal.insert(nal.end(), size.begin(), size.end());
  nal.insert(nal.end(), body.begin(), body.end());
  nal.push_back(0x80);
  return nal;
}

}  // namespace orvo::test
