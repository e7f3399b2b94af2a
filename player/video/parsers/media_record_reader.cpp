/*
 * Splits a byte stream into 52-byte headers and their payloads, keeping its position across calls
 * so a record can span reads. Feed alternates between filling the header and filling the payload
 * buffer. HeaderComplete either ends the stream or sets the kind and length of the payload that
 * follows. Each finished record is handed to the callback. Once the stream has ended, Feed returns
 * false and takes no more bytes.
 */
#include "player/video/parsers/media_record_reader.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t LittleEndianWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

MediaRecordReader::MediaRecordReader(size_t bufferSize) : bufferSize_(bufferSize), payload_(new uint8_t[bufferSize]) {}

// Checks the completed header; false when it ends the stream.
bool MediaRecordReader::HeaderComplete() {
  const uint32_t marker = LittleEndianWord(header_);
  const uint32_t length = LittleEndianWord(header_ + 4);
  const uint32_t type = LittleEndianWord(header_ + 8);
  // Control records of types 1 and 2 end the stream. Other control types are read as ordinary
  // records.
  if (marker == CONTROL_RECORD_MARKER && (type == 1 || type == 2)) {
    end_ = End::ControlRecord;
    return false;
  }
  if (marker != MEDIA_RECORD_MARKER && marker != MEDIA_RECORD_MARKER_ALT && marker != CONTROL_RECORD_MARKER) {
    end_ = End::UnknownMarker;
    return false;
  }
  // The payload must fit the buffer allocated in the constructor.
  if (length > bufferSize_) {
    end_ = End::PayloadTooLong;
    return false;
  }
  kind_ = static_cast<int>(type & 0x0F);
  payloadLength_ = length;
  payloadBytes_ = 0;
  return true;
}

bool MediaRecordReader::Feed(const uint8_t* data, size_t size, const OnRecord& onRecord) {
  size_t at = 0;
  while (end_ == End::None && at < size) {
    if (headerBytes_ < MEDIA_RECORD_HEADER_SIZE) {
      const size_t take = std::min(MEDIA_RECORD_HEADER_SIZE - headerBytes_, size - at);
      std::memcpy(header_ + headerBytes_, data + at, take);
      headerBytes_ += take;
      at += take;
      // With the header still short, this waits for more bytes. When HeaderComplete has set end_,
      // the loop stops instead.
      if (headerBytes_ < MEDIA_RECORD_HEADER_SIZE || !HeaderComplete()) continue;
    }
    const size_t take = std::min(payloadLength_ - payloadBytes_, size - at);
    std::memcpy(payload_.get() + payloadBytes_, data + at, take);
    payloadBytes_ += take;
    at += take;
    // A zero-length payload completes at once and is passed to the callback with no bytes.
    if (payloadBytes_ == payloadLength_) {
      headerBytes_ = 0;  // the next header follows
      onRecord(kind_, payload_.get(), payloadLength_);
    }
  }
  return end_ == End::None;
}
