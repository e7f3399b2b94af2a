// libFuzzer target: the camera data an H.264 view reads, fed with
// arbitrary bytes as a camera could send them. The first byte picks the
// reader: the analytics record stream (with its XML reports), an XML report
// alone, the configuration texts, or SEI user data with its event and power
// texts. Reports must keep the object limits; the battery level must name
// an icon that exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/base/textconv.h"
#include "player/core/parsers/text_helpers.h"
#include "player/liveview/parsers/iva_records.h"
#include "player/video/parsers/jpeg_comment_events.h"
#include "player/video/parsers/power_status.h"
#include "player/video/parsers/sei_metadata.h"

namespace {

void CheckReport(const IvaReport& report) {
  for (const IvaObject& object : report.objects) {
    if (object.id < 0 || object.bBoxWidth < 1 || object.bBoxWidth > 65535) std::abort();
    if (object.bBoxHeight < 1 || object.bBoxHeight > 65535 || std::wcslen(object.distance) > 3) std::abort();
  }
  for (const IvaEvent& event : report.events)
    if (std::wcslen(event.description) > 31) std::abort();
}

void FuzzRecords(const uint8_t* data, size_t size) {
  IvaRecordCollector collector;
  // Two reads, split in the middle, as the stream's reads may fall.
  const size_t half = size / 2;
  auto read = [](std::string_view payload) {
    if (payload.size() > IVA_PAYLOAD_BUFFER_SIZE) std::abort();
    CheckReport(ReadIvaReport(payload));
  };
  if (collector.Feed(data, half, read)) collector.Feed(data + half, size - half, read);
}

void FuzzConfigTexts(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CString reply = orvo::platform::NarrowToWide(text.c_str()).c_str();
  for (const wchar_t* key : {L"ivaEnabled_c=", L"ivaDisplayInLivePage_c=", L"pm_m0_xpos_t=", L"pm_m2_height_t="}) {
    const CString value = GetReplyValue(key, reply.GetString());
    if (value.GetLength() > static_cast<int>(MAX_KEY_VALUE_LENGTH)) std::abort();
    LeadingInteger(std::wstring_view(value.GetString()));
  }
}

void FuzzSei(const uint8_t* data, size_t size) {
  WalkSeiMetadata(data, static_cast<int>(size), [](const SeiMetadataBlock& block) {
    if (block.tag == kSeiTagEvents) ReadCameraEventKeys(block.payload, 1);
    if (block.tag == kSeiTagPowerStatus) {
      const PowerStatus status = ReadPowerStatus(block.payload);
      if (status.level < -1 || status.level > kBatteryLevelMax) std::abort();
    }
  });
  // The input as the texts themselves.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const PowerStatus status = ReadPowerStatus(text.c_str());
  if (status.level < -1 || status.level > kBatteryLevelMax) std::abort();
  ReadCameraEventKeys(text, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t* rest = data + 1;
  const size_t length = size - 1;
  switch (data[0] % 4) {
    case 0:
      FuzzRecords(rest, length);
      break;
    case 1:
      CheckReport(ReadIvaReport(std::string_view(reinterpret_cast<const char*>(rest), length)));
      break;
    case 2:
      FuzzConfigTexts(rest, length);
      break;
    default:
      FuzzSei(rest, length);
  }
  return 0;
}
