/*
 * Builds the byte streams a fake camera serves. MediaRecord writes a 52-byte little-endian header
 * followed by the payload. LiveRecords turns encoded units into one parameter-set record followed
 * by one picture record per unit, and SplitMediaRecords cuts such a concatenation back into
 * records. RecordStreamHandler sends a stream as an HTTP/1.0 body in chunks. It then closes, holds
 * the connection, or replays the records one at a time.
 */
#include "peers/h264_record_stream.h"

#include <algorithm>
#include <thread>

namespace orvo::test {

// Low byte first: 0x0102 gives 0x02, 0x01, 0x00, 0x00.
void PutLE32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string MediaRecord(uint32_t marker, uint32_t type, const std::string& payload, uint32_t time) {
  std::string record;
  PutLE32(record, marker);
  PutLE32(record, static_cast<uint32_t>(payload.size()));
  PutLE32(record, type);
  PutLE32(record, time);
  // The four words fill 16 bytes; 36 zero bytes bring the header to 52.
  record.append(kMediaRecordHeaderBytes - record.size(), '\0');
  return record + payload;
}

AccessUnit SeiUserDataUnit(uint16_t tag, const std::string& blockPayload) {
  return SeiMetadataNal({SeiBlock(tag, blockPayload)});
}

// The event text goes out NUL-terminated under tag 0x5A03.
AccessUnit SeiEventUnit(const std::string& eventText) { return SeiUserDataUnit(0x5A03, eventText + '\0'); }

std::string LiveRecords(const std::vector<AccessUnit>& units, const std::string& eventText) {
  // An empty eventText gives an empty SEI unit, so pictures are sent without a prefix.
  return LiveRecords(units, eventText.empty() ? AccessUnit{} : SeiEventUnit(eventText));
}

std::string LiveRecords(const std::vector<AccessUnit>& units, const AccessUnit& sei) {
  std::string records;
  // No units means no parameter-set record either.
  if (units.empty()) return records;
  // The parameter sets are taken from the first unit only.
  records += MediaRecord(kMediaRecordMarker, kRecordKindParameterSets, ParameterSetsOf(units.front()));
  for (const AccessUnit& unit : units) {
    AccessUnit picture = sei;
    picture.insert(picture.end(), unit.begin(), unit.end());
    records += MediaRecord(kMediaRecordMarker, kRecordKindPicture, picture);
  }
  return records;
}

std::vector<std::string> SplitMediaRecords(const std::string& records) {
  std::vector<std::string> split;
  for (std::size_t at = 0; at + kMediaRecordHeaderBytes <= records.size();) {
    uint32_t length = 0;
    // The payload length sits little-endian in header bytes 4 to 7.
    for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<uint8_t>(records[at + 4 + i]);
    const std::size_t size = kMediaRecordHeaderBytes + length;
    // A record cut short ends the split.
    if (at + size > records.size()) break;
    split.push_back(records.substr(at, size));
    at += size;
  }
  return split;
}

FakeHttpCamera::Handler RecordStreamHandler(std::string records, RecordStreamOptions options) {
  return [records = std::move(records), options](const HttpExchange&, PeerConnection& connection) {
    if (!connection.Send("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n")) return;
    const std::size_t chunk = options.chunk ? options.chunk : std::max<std::size_t>(records.size(), 1);
    for (std::size_t at = 0; at < records.size(); at += chunk)
      if (!connection.Send(std::string_view(records).substr(at, chunk))) return;
    // Hold waits for the client to close, then returns at the next check like Close.
    if (options.ending == RecordStreamOptions::Ending::Hold) connection.WaitForClientClose();
    if (options.ending != RecordStreamOptions::Ending::Repeat) return;
    const std::vector<std::string> split = SplitMediaRecords(records);
    while (!connection.Stopping()) {
      for (const std::string& record : split) {
        // Pacing of a live camera, not synchronisation.
        std::this_thread::sleep_for(options.recordGap);
        if (!connection.Send(record)) return;
      }
    }
  };
}

}  // namespace orvo::test
