/*
 * Feed assembles analytics records across reads split at any byte. It fills the 32-byte header,
 * checks the mark and the length, then fills payload_ up to that length, hands the payload to the
 * reader and starts the next header, so one call can deliver several payloads.
 * IvaReportReader::Read parses a payload with its reused CMarkup in three passes over the
 * top-level elements, rewinding between passes.
 */
#include "player/liveview/parsers/iva_records.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/xml/markup.h"
#include "player/core/parsers/text_helpers.h"

// A partial header or payload stays in the members and Feed returns true. With length bytes 10 00
// 00 00, the payload is 16 bytes. A zero-length payload is handed on, empty, as soon as its header
// completes.
bool IvaRecordCollector::Feed(const uint8_t* data, size_t length, const PayloadReader& reader) {
  while (length > 0) {
    if (headerFill_ < IVA_HEADER_SIZE) {
      const size_t take = std::min(length, IVA_HEADER_SIZE - headerFill_);
      std::memcpy(header_ + headerFill_, data, take);
      headerFill_ += take;
      data += take;
      length -= take;
      if (headerFill_ < IVA_HEADER_SIZE) return true;
      if (std::memcmp(header_ + 4, "AVI\0", 4) != 0) return false;
      payloadLength_ = static_cast<size_t>(header_[12]) | static_cast<size_t>(header_[13]) << 8 |
                       static_cast<size_t>(header_[14]) << 16 | static_cast<size_t>(header_[15]) << 24;
      if (payloadLength_ > IVA_PAYLOAD_BUFFER_SIZE) return false;
      payload_.clear();
    }
    const size_t take = std::min(length, payloadLength_ - payload_.size());
    payload_.insert(payload_.end(), data, data + take);
    data += take;
    length -= take;
    // headerFill_ going to 0 makes the next byte start a new header; payload_ is emptied only once
    // that header has been checked.
    if (payload_.size() == payloadLength_) {
      reader(std::string_view(payload_.data(), payload_.size()));
      headerFill_ = 0;
    }
  }
  return true;
}

namespace {

// Rewinding the child position lets each lookup find its child in any order; a missing child gives
// 0.
int ChildNumber(CMarkup& xml, const wchar_t* name) {
  xml.ResetChildPos();
  return xml.FindChildElem(name) ? LeadingInteger(std::wstring_view(xml.GetChildData().GetString())) : 0;
}

// Unlike ChildNumber, a missing child leaves `value` and the report field untouched, so a later
// Count element overrides an earlier one only in the fields it holds.
bool HasChildNumber(CMarkup& xml, const wchar_t* name, int32_t& value) {
  xml.ResetChildPos();
  if (!xml.FindChildElem(name)) return false;
  value = LeadingInteger(std::wstring_view(xml.GetChildData().GetString()));
  return true;
}

// Keeps at most N - 1 characters and always terminates the text; a missing child leaves the target
// as it was.
template <size_t N>
void CopyCut(wchar_t (&target)[N], CMarkup& xml, const wchar_t* name) {
  xml.ResetChildPos();
  if (!xml.FindChildElem(name)) return;
  const CString text = xml.GetChildData();
  std::wcsncpy(target, text.GetString(), N - 1);
  target[N - 1] = L'\0';
}

}  // namespace

IvaReport IvaReportReader::Read(std::string_view payload) {
  IvaReport report;
  CMarkup& xml = xml_;
  if (!xml.SetDoc(payload)) return report;
  // A missing width or height reads as 0, so that object is dropped; events are kept unfiltered.
  while (xml.FindElem(L"Object")) {
    IvaObject object;
    object.id = ChildNumber(xml, L"id");
    object.bBoxLeftCol = ChildNumber(xml, L"bBoxLeftCol");
    object.bBoxTopCol = ChildNumber(xml, L"bBoxTopCol");
    object.bBoxWidth = ChildNumber(xml, L"bBoxWidth");
    object.bBoxHeight = ChildNumber(xml, L"bBoxHeight");
    CopyCut(object.distance, xml, L"distance");
    const bool sized = object.bBoxWidth >= 1 && object.bBoxWidth <= 65535 && object.bBoxHeight >= 1 &&
                       object.bBoxHeight <= 65535;
    if (object.id >= 0 && sized) report.objects.push_back(object);
  }
  // Rewinding lets the Event pass find events that come before the objects as well.
  xml.ResetPos();
  while (xml.FindElem(L"Event")) {
    IvaEvent event;
    event.objectId = ChildNumber(xml, L"object");
    event.type = ChildNumber(xml, L"type");
    CopyCut(event.description, xml, L"description");
    report.events.push_back(event);
  }
  xml.ResetPos();
  while (xml.FindElem(L"Count")) {
    int32_t value = 0;
    if (HasChildNumber(xml, L"in", value)) report.in = value;
    if (HasChildNumber(xml, L"out", value)) report.out = value;
    if (HasChildNumber(xml, L"lineCrossStartX", value)) report.lineCrossStartX = value;
    if (HasChildNumber(xml, L"lineCrossStartY", value)) report.lineCrossStartY = value;
    if (HasChildNumber(xml, L"lineCrossEndX", value)) report.lineCrossEndX = value;
    if (HasChildNumber(xml, L"lineCrossEndY", value)) report.lineCrossEndY = value;
  }
  return report;
}

// A fresh reader, and so a fresh document, for each call.
IvaReport ReadIvaReport(std::string_view payload) { return IvaReportReader().Read(payload); }
