/*
 * Encodes three bytes at a time as four alphabet characters of six bits each, padding a last one
 * or two bytes with '='. Decoding and the decoded size both walk the same GroupReader groups, and
 * GroupByteCount gives each group's bytes, so the decoder writes exactly what the size allows.
 */
#include "common/encoding/base64.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' counts as a group character, so padding completes a group.
bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=';
}

unsigned SixBits(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;  // "=" pads with zero bits
}

// Walks `text` in groups of four alphabet characters, skipping all others;
// a trailing incomplete group is never handed out.
class GroupReader {
 public:
  explicit GroupReader(const char* text) : next_(text ? text : "") {}

  bool Next(char group[4]) {
    int collected = 0;
    // Stray characters are skipped: 'QU\nJD' yields the group 'QUJD'; fewer than four at the end
    // returns false.
    while (*next_ != '\0' && collected < 4) {
      const char c = *next_++;
      if (IsBase64Char(c)) group[collected++] = c;
    }
    return collected == 4;
  }

 private:
  const char* next_;
};

std::size_t GroupByteCount(const char group[4]) {
  // 'QQ==' gives 1 byte, 'QUI=' 2, 'QUJD' 3.
  if (group[3] != '=') return 3;
  return group[2] == '=' ? 1 : 2;
}

}  // namespace

std::size_t Base64EncodedBufferSize(std::size_t count) {
  const std::size_t encoded = 4 * ((count + 2) / 3);
  // For 57 bytes: 76 characters, 2 for a line break and 1 for the zero, 79 in all; 0 bytes give 1.
  return encoded + 2 * (encoded / 76) + 1;
}

std::size_t Base64DecodedBufferSize(const char* text) {
  GroupReader reader(text);
  char group[4];
  std::size_t bytes = 0;
  while (reader.Next(group)) bytes += GroupByteCount(group);
  return bytes + 1;
}

std::size_t Base64EncodeBuffer(const BYTE* bytes, std::size_t count, char* output) {
  std::memset(output, 0, Base64EncodedBufferSize(count));
  std::size_t out = 0;
  std::size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const unsigned v = (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | bytes[i + 2];
    output[out++] = kAlphabet[(v >> 18) & 0x3F];
    output[out++] = kAlphabet[(v >> 12) & 0x3F];
    output[out++] = kAlphabet[(v >> 6) & 0x3F];
    output[out++] = kAlphabet[v & 0x3F];
  }
  const std::size_t rest = count - i;
  if (rest > 0) {
    // Leftover bytes fill the top of the 24 bits, with zeros below: one byte 0x4D gives v
    // 0x4D0000, then 'T', 'Q' and '=='.
    const unsigned v = (unsigned{bytes[i]} << 16) | (rest == 2 ? unsigned{bytes[i + 1]} << 8 : 0u);
    output[out++] = kAlphabet[(v >> 18) & 0x3F];
    output[out++] = kAlphabet[(v >> 12) & 0x3F];
    output[out++] = rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
    output[out++] = '=';
  }
  output[out] = '\0';
  return out;
}

std::size_t Base64DecodeText(const char* text, BYTE* output) {
  GroupReader reader(text);
  char group[4];
  std::size_t out = 0;
  while (reader.Next(group)) {
    // '=' adds zero bits; GroupByteCount drops the bytes they would make.
    const unsigned v = (SixBits(group[0]) << 18) | (SixBits(group[1]) << 12) | (SixBits(group[2]) << 6) |
                       SixBits(group[3]);
    const std::size_t n = GroupByteCount(group);
    output[out++] = static_cast<BYTE>(v >> 16);
    if (n > 1) output[out++] = static_cast<BYTE>(v >> 8);
    if (n > 2) output[out++] = static_cast<BYTE>(v);
  }
  // The size's extra byte holds this zero.
  output[out] = 0;
  return out;
}

std::size_t Base64AllocEncoded(std::size_t count, char** buffer) {
  const std::size_t size = Base64EncodedBufferSize(count);
  *buffer = static_cast<char*>(std::calloc(size, 1));
  // calloc zeroes the buffer, so it ends in a zero before it is filled.
  return *buffer ? size : 0;
}

std::size_t Base64AllocDecoded(const char* text, BYTE** buffer) {
  const std::size_t size = Base64DecodedBufferSize(text);
  *buffer = static_cast<BYTE*>(std::calloc(size, 1));
  return *buffer ? size : 0;
}
