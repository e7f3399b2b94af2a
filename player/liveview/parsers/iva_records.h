// The camera's analytics stream ("user/iva-event.cgi"): records of a
// 32-byte header (bytes 4-7 'A', 'V', 'I', 0; bytes 12-15 the payload
// length, little-endian) and an XML payload with "Object", "Event" and
// "Count" elements at the top level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/xml/markup.h"
#include "player/video/parsers/iva_report.h"

constexpr size_t IVA_HEADER_SIZE = 32;
constexpr size_t IVA_PAYLOAD_BUFFER_SIZE = 786432;
constexpr size_t IVA_READ_BUFFER_SIZE = 524288;

// Collects headers and payloads across reads.
class IvaRecordCollector {
 public:
  using PayloadReader = std::function<void(std::string_view payload)>;
  // Hands each complete payload to `reader`. False when the stream must
  // end: a header without the mark, or a payload longer than the buffer
  // (it is not cut, so no torn report is read).
  bool Feed(const uint8_t* data, size_t length, const PayloadReader& reader);

 private:
  uint8_t header_[IVA_HEADER_SIZE] = {};
  size_t headerFill_ = 0;
  size_t payloadLength_ = 0;
  std::vector<char> payload_;
};

// The report of one payload. Objects need an id of at least 0 and a width
// and height of 1 to 65,535; a description is cut to 31 characters and a
// distance to 3. A payload that is not XML gives an empty report.
IvaReport ReadIvaReport(std::string_view payload);

// ReadIvaReport for a stream's reports one after another: one XML
// document serves them all, so a report costs no new document or buffer.
class IvaReportReader {
 public:
  IvaReport Read(std::string_view payload);

 private:
  CMarkup xml_;
};
