// libFuzzer target: what the live views read from cameras, relay servers
// and RTSP servers. The first byte chooses the reader, the rest feeds it:
// media records cut at arbitrary points, media records carried in relay
// messages (as the stream thread receives them), and access units through
// the RTSP splitter and the decode loop's parameter-set gate.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/media/h264/rtsp_access_units.h"
#include "platform/net/stream_socket.h"
#include "player/core/parsers/relay_receive.h"
#include "player/liveview/parsers/parameter_set_gate.h"
#include "player/video/parsers/media_record_reader.h"

namespace {

constexpr std::size_t kMaxWire = 60000;
// Small enough that the fuzzer reaches payloads over the limits.
constexpr int kRelayRoom = 4096;
constexpr size_t kRecordRoom = 16;

void CheckRecord(int kind, const uint8_t* payload, size_t size) {
  if (kind < 0 || kind > 15 || size > kRecordRoom) std::abort();
  volatile uint8_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum = sum + payload[i];  // every byte readable
}

// Headers the fuzzer would rarely hit by chance: each group of 3 input
// bytes {marker choice, length, type} becomes a 52-byte header (lengths up
// to 4 times the reader's room), followed by input bytes as its payload.
std::string RecordsFrom(const uint8_t* data, std::size_t size) {
  static constexpr uint32_t kMarkers[] = {MEDIA_RECORD_MARKER, MEDIA_RECORD_MARKER_ALT, CONTROL_RECORD_MARKER,
                                          0x12345678};
  std::string records;
  std::size_t at = 0;
  while (at + 3 <= size) {
    std::string header(MEDIA_RECORD_HEADER_SIZE, '\0');
    const uint32_t words[3] = {kMarkers[data[at] % 4], static_cast<uint32_t>(data[at + 1] % (4 * kRecordRoom)),
                               data[at + 2]};
    std::memcpy(header.data(), words, sizeof words);
    records += header;
    at += 3;
    const std::size_t payload = std::min<std::size_t>(words[1], size - at);
    records.append(reinterpret_cast<const char*>(data + at), payload);
    at += payload;
  }
  return records;
}

void FuzzRecords(const uint8_t* raw, std::size_t rawSize) {
  if (rawSize == 0) return;
  const std::size_t chunk = 1 + raw[0] % 64;
  const std::string records = RecordsFrom(raw + 1, rawSize - 1);
  const auto* data = reinterpret_cast<const uint8_t*>(records.data());
  const std::size_t size = records.size();
  MediaRecordReader reader(kRecordRoom);
  for (std::size_t at = 0; at < size; at += chunk)
    if (!reader.Feed(data + at, std::min(chunk, size - at), &CheckRecord)) break;
}

void FuzzRelayRecords(const uint8_t* data, std::size_t size) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
  const std::size_t length = std::min(size, kMaxWire);
  if (length > 0 && ::send(fds[1], data, length, 0) != static_cast<ssize_t>(length)) std::abort();
  ::shutdown(fds[1], SHUT_WR);
  orvo::net::StreamSocket socket(fds[0]);
  MediaRecordReader reader(kRecordRoom);
  RelayMessage message;
  ClearRelayMessage(message);
  bool goesOn = true;
  while (goesOn && ReceiveRelayMessage(socket, message, kRelayRoom) == RELAY_COMPLETE) {
    if (message.PayloadSize > kRelayRoom) std::abort();
    goesOn = reader.Feed(message.Payload, static_cast<size_t>(message.PayloadSize), &CheckRecord);
    FreeRelayMessage(message);
  }
  FreeRelayMessage(message);
  ::close(fds[1]);
}

void FuzzUnits(const uint8_t* data, std::size_t size) {
  const orvo::rtsp::SplitUnit split = orvo::rtsp::SplitAccessUnit(data, size);
  ParameterSetGate gate;
  std::vector<orvo::rtsp::Unit> units = split.parameterSets;
  units.push_back(split.rest);
  units.emplace_back(data, data + size);
  for (const orvo::rtsp::Unit& unit : units) {
    if (&unit != &units.back() && !unit.empty() && (unit.size() < 5 || unit[0] || unit[1] || unit[2] || unit[3] != 1))
      std::abort();  // every split unit starts with a 4-byte start code
    size_t fed = 0;
    const uint8_t* out = gate.Take(unit.data(), unit.size(), &fed);
    if (out && gate.Waiting()) std::abort();
    if (out && out != unit.data() && fed > ParameterSetGate::kCapacity) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0:
      FuzzRecords(data + 1, size - 1);
      break;
    case 1:
      FuzzRelayRecords(data + 1, size - 1);
      break;
    default:
      FuzzUnits(data + 1, size - 1);
      break;
  }
  return 0;
}
