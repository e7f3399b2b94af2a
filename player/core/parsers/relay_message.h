// Framed messages of the relay server: a 12-byte header, a Base64 text body
// (a JSON object, or KEY=value text for servers older than RELAY_VERSION)
// and, in replies, a payload of raw bytes whose length the body announces as
// "FRAMESIZE".
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/wintypes.h"

// The four magic bytes that open every header.
constexpr char RELAY_MAGIC[4] = {'O', 'R', 'V', 'O'};
// Version bytes 4-5 read as one big-endian word; bodies of messages below
// this version are KEY=value text, the others JSON.
constexpr WORD RELAY_VERSION = 0x0102;
// Flag: the body is Base64 text. The player always sends exactly this flag.
constexpr WORD RELAY_FLAG_BASE64 = 0x0010;
constexpr int RELAY_HEADER_SIZE = 12;
constexpr int MAX_RELAY_BODY = 65535;
// Header, the longest body and a terminating zero.
constexpr int RELAY_SEND_BUFFER_SIZE = RELAY_HEADER_SIZE + MAX_RELAY_BODY + 1;

// The 12 header bytes as they travel; multi-byte fields are big-endian.
struct RelayHeader {
  BYTE Magic[4];
  BYTE MajorVersion;
  BYTE MinorVersion;
  BYTE Command[2];
  BYTE Flags[2];
  BYTE BodyLength[2];  // body bytes that follow, without a terminating zero
};
static_assert(sizeof(RelayHeader) == RELAY_HEADER_SIZE);

enum RelayCommand : WORD {
  RELAY_CMD_START_LIVE = 0x20,
  RELAY_CMD_STOP_LIVE = 0x22,
  RELAY_CMD_GET_SYSTIME = 0x40,
  RELAY_CMD_GET_MONTH = 0x41,
  RELAY_CMD_GET_DAY = 0x42,
  RELAY_CMD_GET_IMAGES = 0x43,
  RELAY_CMD_STOP_IMAGES = 0x45,
  RELAY_CMD_PTZ = 0x60,
  RELAY_CMD_GET_STATUS = 0x70,
  RELAY_CMD_RECORD_CFG = 0x71,
  RELAY_CMD_VIDEO_CFG = 0x72,
  RELAY_CMD_CAMERA_CGI = 0x80,
  RELAY_CMD_ACK = 0x5044,
};

// A received message, owned by the receiving thread. Clear it before the
// first use and free it after the last; a thread that receives several
// messages into one RelayMessage frees body and payload of each before the
// next.
struct RelayMessage {
  RelayHeader Header{};
  char* Body = nullptr;      // heap text, zero-terminated, Base64 already decoded
  BYTE* Payload = nullptr;   // heap bytes, PayloadSize long plus one zero byte
  int PayloadSize = 0;
};

void ClearRelayMessage(RelayMessage& message);
// Frees body and payload (when present) and clears the message.
void FreeRelayMessage(RelayMessage& message);

WORD RelayHeaderCommand(const RelayHeader& header);
WORD RelayHeaderFlags(const RelayHeader& header);
int RelayHeaderBodyLength(const RelayHeader& header);
// The version word of a received message, in host order.
WORD GetRelayVersion(const RelayMessage& message);

// Builds a message of `command` whose body is `body` (wide text, sent in the
// system code page) as Base64 into `buffer`, followed by a zero byte.
// Returns the number of bytes to send (header and body; the zero is not
// sent), or -1 when the encoded body is longer than MAX_RELAY_BODY or the
// message does not fit `capacity` bytes: such a body is refused whole rather
// than cut into a broken one.
int BuildRelayMessage(WORD command, const wchar_t* body, BYTE* buffer, int capacity = RELAY_SEND_BUFFER_SIZE);

// Replace `text` by its Base64 form, or by its decoded form, when `flags`
// has RELAY_FLAG_BASE64; otherwise leave it as it is.
void EncodeRelayBody(WORD flags, std::string& text);
void DecodeRelayBody(WORD flags, std::string& text);
