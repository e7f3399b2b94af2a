// The H.264 live stream of a camera as media records: a 52-byte header
// {marker, payload length, type, time (seconds since 1970), 36 bytes not
// read}, all words little-endian, followed by the payload. Served over HTTP
// ("user/nph-Hstream.cgi") by FakeHttpCamera and over the relay server by
// FakeRelayServer::ServeLive.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "peers/fake_http_camera.h"
#include "peers/h264_test_encoder.h"
#include "peers/sei_metadata_unit.h"

namespace orvo::test {

inline constexpr const char* kH264StreamPath = "/user/nph-Hstream.cgi";

constexpr uint32_t kMediaRecordMarker = 0xC8FFFFFF;
constexpr uint32_t kMediaRecordMarkerAlt = 0xC9FFFFFF;
constexpr uint32_t kControlRecordMarker = 0xC7FFFFFF;
constexpr std::size_t kMediaRecordHeaderBytes = 52;

// Frame kinds of media records.
constexpr uint32_t kRecordKindPicture = 0;  // also 1, 2 and 4
constexpr uint32_t kRecordKindParameterSets = 3;

// Appends a little-endian 32-bit word.
void PutLE32(std::string& out, uint32_t value);

// One record: header and payload.
std::string MediaRecord(uint32_t marker, uint32_t type, const std::string& payload, uint32_t time = 0);
inline std::string MediaRecord(uint32_t marker, uint32_t type, const AccessUnit& payload, uint32_t time = 0) {
  return MediaRecord(marker, type, std::string(payload.begin(), payload.end()), time);
}

// A unit of SEI user data (payload type 5, identifier sixteen 0xAA bytes)
// holding one metadata block {16-bit little-endian length of tag and
// payload, 16-bit big-endian tag, payload}: the camera's event text under
// tag 0x5A03.
AccessUnit SeiEventUnit(const std::string& eventText);
// The same unit holding one block of any tag and payload.
AccessUnit SeiUserDataUnit(uint16_t tag, const std::string& blockPayload);

// A live stream made from encoded units: one record of the parameter sets
// (kind 3), then each picture (kind 0) with the SEI event unit in front
// when `eventText` is not empty.
std::string LiveRecords(const std::vector<AccessUnit>& units, const std::string& eventText = {});
// The same with any SEI unit (SeiMetadataNal) in front of each picture.
std::string LiveRecords(const std::vector<AccessUnit>& units, const AccessUnit& sei);

// The records of a stream, each header with its payload (a record cut
// short at the end is left out).
std::vector<std::string> SplitMediaRecords(const std::string& records);

struct RecordStreamOptions {
  // After the records: close, hold the connection until the client closes,
  // or send them again and again, one record every `recordGap`, as a live
  // camera does, until the client closes.
  enum class Ending { Close, Hold, Repeat };
  Ending ending = Ending::Close;
  // Bytes per send (records then span sends); 0 sends everything at once.
  std::size_t chunk = 0;
  std::chrono::milliseconds recordGap{40};
};

// A handler for FakeHttpCamera::Serve: 200 and the records as the body.
FakeHttpCamera::Handler RecordStreamHandler(std::string records, RecordStreamOptions options = {});

}  // namespace orvo::test
