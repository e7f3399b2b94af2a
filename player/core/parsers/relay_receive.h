// Receiving relay messages from a stream socket. The receivers read exactly
// the announced lengths, looping on partial receives, so messages may arrive
// in any number of segments and several may follow on one connection. They
// report by result code only and leave the socket to the caller.
#pragma once

#include "platform/net/stream_socket.h"
#include "player/core/parsers/relay_message.h"

// Results of the receivers.
constexpr int RELAY_COMPLETE = 0;
constexpr int RELAY_SHORT_READ = -1;        // fewer bytes than expected: closed, failed or timed out
constexpr int RELAY_BAD_MAGIC = -2;         // the first four bytes are not the magic
constexpr int RELAY_NEGATIVE_FRAMESIZE = -3;
constexpr int RELAY_EMPTY_BODY = -4;        // the header announces an empty body
constexpr int RELAY_NO_PAYLOAD = -5;        // "FRAMESIZE" absent or 0
constexpr int RELAY_PAYLOAD_TOO_LARGE = -6; // "FRAMESIZE" beyond the caller's room
constexpr int RELAY_NO_MEMORY = -7;         // the body or payload could not be allocated

// The largest payload a receiver takes unless its caller allows another
// size: the read buffers of the relay's users hold 0x80000 bytes.
constexpr int MAX_RELAY_PAYLOAD = 0x80000;

// Receives the 12 header bytes into message.Header. Returns the body length
// (0 to 65535), RELAY_SHORT_READ or RELAY_BAD_MAGIC; after a bad magic
// nothing more is read.
int ReceiveRelayHeader(orvo::net::StreamSocket& socket, RelayMessage& message);

// Receives the body the header announced into a new heap text in
// message.Body, Base64-decoded when the header's flags say so (characters
// outside the alphabet are skipped). Returns 0, RELAY_EMPTY_BODY,
// RELAY_SHORT_READ or RELAY_NO_MEMORY.
int ReceiveRelayBody(orvo::net::StreamSocket& socket, RelayMessage& message);

// Receives the "FRAMESIZE" bytes the body announced into a new heap buffer
// (one zero byte more) in message.Payload. Returns 0,
// RELAY_NEGATIVE_FRAMESIZE, RELAY_NO_PAYLOAD, RELAY_PAYLOAD_TOO_LARGE (more
// than `maxPayload` bytes, refused before anything is allocated or read),
// RELAY_NO_MEMORY or RELAY_SHORT_READ.
int ReceiveRelayPayload(orvo::net::StreamSocket& socket, RelayMessage& message, int maxPayload = MAX_RELAY_PAYLOAD);

// Header, body and payload in that order: 0 or the first negative result.
int ReceiveRelayMessage(orvo::net::StreamSocket& socket, RelayMessage& message, int maxPayload = MAX_RELAY_PAYLOAD);
