/*
 * Reads one relay frame in three dependent steps. The header gives the body length, and the
 * decoded body gives the payload size through GetRelayFrameSize. The body step and the payload
 * step each free the old buffer only once the new one is allocated.
 */
#include "player/core/parsers/relay_receive.h"

#include <cstdlib>
#include <cstring>

#include "common/encoding/base64.h"
#include "player/core/parsers/relay_reply_values.h"

int ReceiveRelayHeader(orvo::net::StreamSocket& socket, RelayMessage& message) {
  if (socket.ReceiveAll(&message.Header, RELAY_HEADER_SIZE) < RELAY_HEADER_SIZE) return RELAY_SHORT_READ;
  if (std::memcmp(message.Header.Magic, RELAY_MAGIC, sizeof RELAY_MAGIC) != 0) return RELAY_BAD_MAGIC;
  // A valid header returns 0 or more, so callers treat any negative result as failure.
  return RelayHeaderBodyLength(message.Header);
}

int ReceiveRelayBody(orvo::net::StreamSocket& socket, RelayMessage& message) {
  const int length = RelayHeaderBodyLength(message.Header);
  if (length == 0) return RELAY_EMPTY_BODY;
  // One extra zeroed byte terminates the text for the Base64 decoder and for later readers.
  char* raw = static_cast<char*>(std::calloc(static_cast<std::size_t>(length) + 1, 1));
  if (!raw) return RELAY_NO_MEMORY;
  if (socket.ReceiveAll(raw, length) < length) {
    std::free(raw);
    return RELAY_SHORT_READ;
  }
  char* body = raw;
  if (RelayHeaderFlags(message.Header) & RELAY_FLAG_BASE64) {
    BYTE* decoded = nullptr;
    if (Base64AllocDecoded(raw, &decoded) == 0) {
      std::free(raw);
      return RELAY_NO_MEMORY;
    }
    Base64DecodeText(raw, decoded);
    std::free(raw);
    body = reinterpret_cast<char*>(decoded);
  }
  // The previous body is freed only here, so every failure above leaves message.Body as it was.
  std::free(message.Body);
  message.Body = body;
  return RELAY_COMPLETE;
}

int ReceiveRelayPayload(orvo::net::StreamSocket& socket, RelayMessage& message, int maxPayload) {
  const int size = GetRelayFrameSize(message);
  if (size < 0) return RELAY_NEGATIVE_FRAMESIZE;
  if (size == 0) return RELAY_NO_PAYLOAD;
  if (size > maxPayload) return RELAY_PAYLOAD_TOO_LARGE;
  BYTE* payload = static_cast<BYTE*>(std::calloc(static_cast<std::size_t>(size) + 1, 1));
  if (!payload) return RELAY_NO_MEMORY;
  std::free(message.Payload);
  message.Payload = payload;
  // PayloadSize stays 0 until the read completes, so a short read leaves a zeroed buffer with no
  // announced size; FreeRelayMessage releases it.
  message.PayloadSize = 0;
  if (socket.ReceiveAll(payload, size) < size) return RELAY_SHORT_READ;
  message.PayloadSize = size;
  return RELAY_COMPLETE;
}

int ReceiveRelayMessage(orvo::net::StreamSocket& socket, RelayMessage& message, int maxPayload) {
  const int header = ReceiveRelayHeader(socket, message);
  if (header < 0) return header;
  const int body = ReceiveRelayBody(socket, message);
  if (body < 0) return body;
  return ReceiveRelayPayload(socket, message, maxPayload);
}
