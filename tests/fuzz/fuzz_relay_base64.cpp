// libFuzzer target: Base64 and the relay receivers and reply readers fed
// with arbitrary bytes. The first byte chooses what the rest feeds.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/encoding/base64.h"
#include "platform/net/stream_socket.h"
#include "player/core/parsers/relay_receive.h"
#include "player/core/parsers/relay_reply_values.h"
#include "player/core/parsers/text_helpers.h"

namespace {

// Bytes the fuzzer hands to a receiver in one go; a socket pair buffers
// more than that, so the whole input is written before reading starts.
constexpr std::size_t kMaxWire = 60000;

void FuzzBase64(const std::string& input) {
  // Decoding text of any shape stays inside the buffer its size formula gave.
  const std::size_t size = Base64DecodedBufferSize(input.c_str());
  std::vector<BYTE> decoded(size);
  const std::size_t n = Base64DecodeText(input.c_str(), decoded.data());
  if (n >= size) std::abort();
  // Bytes of any kind survive a round trip.
  std::vector<char> text(Base64EncodedBufferSize(input.size()));
  Base64EncodeBuffer(reinterpret_cast<const BYTE*>(input.data()), input.size(), text.data());
  std::vector<BYTE> back(Base64DecodedBufferSize(text.data()));
  const std::size_t m = Base64DecodeText(text.data(), back.data());
  if (m != input.size() || std::memcmp(back.data(), input.data(), m) != 0) std::abort();
}

void ReadValues(const RelayMessage& message) {
  GetRelayFrameSize(message);
  IsRelayResultOk(message);
  GetRelayResultCode(message);
  GetRelayCameraId(message);
}

void FuzzReceivers(const std::string& wire) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
  const std::size_t length = std::min(wire.size(), kMaxWire);
  if (length > 0 && ::send(fds[1], wire.data(), length, 0) != static_cast<ssize_t>(length)) std::abort();
  ::shutdown(fds[1], SHUT_WR);
  orvo::net::StreamSocket socket(fds[0]);
  RelayMessage message;
  ClearRelayMessage(message);
  while (ReceiveRelayMessage(socket, message, 4096) == RELAY_COMPLETE) {
    ReadValues(message);
    FreeRelayMessage(message);
  }
  ReadValues(message);
  FreeRelayMessage(message);
  ::close(fds[1]);
}

void FuzzReplyBody(const std::string& input, WORD version) {
  RelayMessage message;
  ClearRelayMessage(message);
  message.Header.MajorVersion = static_cast<BYTE>(version >> 8);
  message.Header.MinorVersion = static_cast<BYTE>(version);
  message.Body = static_cast<char*>(std::calloc(input.size() + 1, 1));
  std::memcpy(message.Body, input.data(), input.size());
  ReadValues(message);
  GetKeyValue("CAMID=", message.Body);
  FreeRelayMessage(message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      FuzzBase64(rest);
      break;
    case 1:
      FuzzReceivers(rest);
      break;
    case 2:
      FuzzReplyBody(rest, 0x0101);
      break;
    default:
      FuzzReplyBody(rest, 0x0102);
      break;
  }
  return 0;
}
