// Cuts the camera's H.264 live stream into its media records: a 52-byte
// header {marker, payload length, type, time, 36 bytes not read} (words
// little-endian) and the payload. Records may span reads and one read may
// hold several.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

constexpr uint32_t MEDIA_RECORD_MARKER = 0xC8FFFFFF;
constexpr uint32_t MEDIA_RECORD_MARKER_ALT = 0xC9FFFFFF;
constexpr uint32_t CONTROL_RECORD_MARKER = 0xC7FFFFFF;
constexpr size_t MEDIA_RECORD_HEADER_SIZE = 52;
// The record buffer: no payload is longer.
constexpr size_t MEDIA_RECORD_BUFFER_SIZE = 786432;

// Frame kinds (the type's low 4 bits).
constexpr int RECORD_KIND_PARAMETER_SETS = 3;
inline bool IsPictureKind(int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 4; }

class MediaRecordReader {
 public:
  // Why the stream ended.
  enum class End { None, ControlRecord, UnknownMarker, PayloadTooLong };
  // A complete record: its frame kind and payload (valid during the call).
  using OnRecord = std::function<void(int kind, const uint8_t* payload, size_t size)>;

  // `bufferSize`: the longest payload taken (smaller ones for tests).
  explicit MediaRecordReader(size_t bufferSize = MEDIA_RECORD_BUFFER_SIZE);

  // Takes the next bytes of the stream. False once the stream has ended (a
  // control record of type 1 or 2, an unknown marker, a payload longer than
  // the record buffer); nothing is read after that.
  bool Feed(const uint8_t* data, size_t size, const OnRecord& onRecord);
  End ended() const { return end_; }

 private:
  bool HeaderComplete();

  uint8_t header_[MEDIA_RECORD_HEADER_SIZE] = {};
  size_t headerBytes_ = 0;
  size_t bufferSize_;
  std::unique_ptr<uint8_t[]> payload_;
  size_t payloadLength_ = 0;
  size_t payloadBytes_ = 0;
  int kind_ = 0;
  End end_ = End::None;
};
