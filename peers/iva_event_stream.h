// The camera's analytics stream ("user/iva-event.cgi") and configuration
// texts as the fakes serve them: records of a 32-byte header (bytes 4-7
// 'A', 'V', 'I', 0; bytes 12-15 the payload length, little-endian) and an
// XML payload of "Object", "Event" and "Count" elements.
#pragma once

#include <cstdint>
#include <string>

namespace orvo::test {

inline constexpr const char* kIvaEventPath = "/user/iva-event.cgi";
inline constexpr const char* kIvaConfigTarget = "/user/nph-loadconfig.cgi?iva.cfg";
inline constexpr const char* kPrivacyMaskTarget = "/user/nph-loadconfig.cgi?privacy_mask.cfg";
inline constexpr const char* kStorageStatusTarget = "/user/nph-2dbcmd.cgi?cmd=get_status";

// One record; `length` overrides the header's payload length.
inline std::string IvaRecord(const std::string& xml, int64_t length = -1, const char* mark = "AVI") {
  std::string record(32, '\0');
  record.replace(4, 3, mark, 3);
  const uint32_t n = static_cast<uint32_t>(length >= 0 ? length : static_cast<int64_t>(xml.size()));
  for (int i = 0; i < 4; ++i) record[12 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return record + xml;
}

// An "Object" element; coordinates in 1/65535 of the picture.
inline std::string IvaObjectXml(int id, int left, int top, int width, int height, const std::string& distance = {}) {
  std::string xml = "<Object><id>" + std::to_string(id) + "</id><bBoxLeftCol>" + std::to_string(left) +
                    "</bBoxLeftCol><bBoxTopCol>" + std::to_string(top) + "</bBoxTopCol><bBoxWidth>" +
                    std::to_string(width) + "</bBoxWidth><bBoxHeight>" + std::to_string(height) + "</bBoxHeight>";
  if (!distance.empty()) xml += "<distance>" + distance + "</distance>";
  return xml + "</Object>";
}

inline std::string IvaEventXml(int objectId, int type, const std::string& description) {
  return "<Event><object>" + std::to_string(objectId) + "</object><description>" + description +
         "</description><type>" + std::to_string(type) + "</type></Event>";
}

// The analytics configuration; "ckbx" is a ticked box.
inline std::string IvaConfigText(const std::string& enabled, const std::string& shownLive) {
  return "ivaEnabled_c=" + enabled + "\nivaDisplayInLivePage_c=" + shownLive + "\n";
}

// The storage status answer: the mark "ORVO" as a little-endian word read
// big-endian, then the status code.
inline std::string StorageStatusAnswer(uint32_t code, uint32_t mark = 0x4F52564F) {
  std::string answer;
  for (uint32_t word : {mark, code})
    for (int i = 0; i < 4; ++i) answer += static_cast<char>((word >> (8 * i)) & 0xFF);
  return answer;
}

}  // namespace orvo::test
