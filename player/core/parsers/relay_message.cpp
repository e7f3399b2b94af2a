/*
 * Builds outgoing relay frames and reads header fields. Every multi-byte field goes through the
 * two big-endian helpers, and bodies go through the Base64 helpers when the flag word asks for
 * them; BuildRelayMessage writes that flag into its own header.
 */
#include "player/core/parsers/relay_message.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/encoding/base64.h"
#include "platform/base/textconv.h"

namespace {

// The bytes {0x01, 0x02} read as 0x0102.
WORD ReadBigEndian(const BYTE (&field)[2]) { return static_cast<WORD>((field[0] << 8) | field[1]); }

void WriteBigEndian(BYTE (&field)[2], WORD value) {
  field[0] = static_cast<BYTE>(value >> 8);
  field[1] = static_cast<BYTE>(value & 0xFF);
}

std::string ToBase64(const std::string& bytes) {
  std::vector<char> text(Base64EncodedBufferSize(bytes.size()));
  // The buffer is sized for the worst case; only the n characters the encoder reports are kept.
  const std::size_t n = Base64EncodeBuffer(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), text.data());
  return std::string(text.data(), n);
}

std::string FromBase64(const std::string& text) {
  std::vector<BYTE> bytes(Base64DecodedBufferSize(text.c_str()));
  const std::size_t n = Base64DecodeText(text.c_str(), bytes.data());
  return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

}  // namespace

void ClearRelayMessage(RelayMessage& message) { message = RelayMessage{}; }

void FreeRelayMessage(RelayMessage& message) {
  std::free(message.Body);
  std::free(message.Payload);
  // Clearing nulls both pointers after they are freed, so freeing the same message twice frees
  // nothing twice.
  ClearRelayMessage(message);
}

WORD RelayHeaderCommand(const RelayHeader& header) { return ReadBigEndian(header.Command); }
WORD RelayHeaderFlags(const RelayHeader& header) { return ReadBigEndian(header.Flags); }
int RelayHeaderBodyLength(const RelayHeader& header) { return ReadBigEndian(header.BodyLength); }

WORD GetRelayVersion(const RelayMessage& message) {
  return static_cast<WORD>((message.Header.MajorVersion << 8) | message.Header.MinorVersion);
}

int BuildRelayMessage(WORD command, const wchar_t* body, BYTE* buffer, int capacity) {
  std::string text = orvo::platform::WideToNarrow(body ? body : L"");
  // The size checks below apply to the encoded text, which is what goes on the wire.
  EncodeRelayBody(RELAY_FLAG_BASE64, text);
  const int length = static_cast<int>(text.size());
  if (!buffer || text.size() > static_cast<std::size_t>(MAX_RELAY_BODY) ||
      capacity < RELAY_HEADER_SIZE + length + 1) {
    return -1;
  }
  RelayHeader header{};
  std::memcpy(header.Magic, RELAY_MAGIC, sizeof header.Magic);
  header.MajorVersion = RELAY_VERSION >> 8;
  header.MinorVersion = RELAY_VERSION & 0xFF;
  WriteBigEndian(header.Command, command);
  WriteBigEndian(header.Flags, RELAY_FLAG_BASE64);
  // The cast cannot truncate, because longer bodies were refused above.
  WriteBigEndian(header.BodyLength, static_cast<WORD>(length));
  // The header holds only bytes, so its memory image is exactly the 12 wire bytes.
  std::memcpy(buffer, &header, RELAY_HEADER_SIZE);
  std::memcpy(buffer + RELAY_HEADER_SIZE, text.data(), text.size());
  buffer[RELAY_HEADER_SIZE + length] = 0;
  return RELAY_HEADER_SIZE + length;
}

void EncodeRelayBody(WORD flags, std::string& text) {
  if (flags & RELAY_FLAG_BASE64) text = ToBase64(text);
}

void DecodeRelayBody(WORD flags, std::string& text) {
  if (flags & RELAY_FLAG_BASE64) text = FromBase64(text);
}
