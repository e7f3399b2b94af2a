/*
 * Pulls the camera's event text out of a JPEG comment segment and reads single-digit keys from
 * that text. JpegCommentEventText checks only the first FF FE marker: it tests for the 'Z', 0x03
 * signature and returns text bounded by several limits. ReadCameraEventKeys then finds each key by
 * substring, sets mask bits for inputs and channel events, and formats the temperature. Neither
 * function keeps any state.
 */
#include "player/video/parsers/jpeg_comment_events.h"

#include <cstdlib>
#include <cstring>

namespace {

// The window includes the 2-byte length field and the 2-byte signature, which leaves at most 258
// bytes of text.
constexpr int kCommentWindow = 262;  // bytes taken from the length field on

// The `count` characters after the first occurrence of `key` (fewer at the
// text's end); empty when the key is absent.
std::string ValueOf(const std::string& text, const std::string& key, std::size_t count) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return {};
  return text.substr(at + key.size(), count);
}

// Only one character is converted, so "1" to "9" set a bit, while "0", a non-digit or a missing
// key give 0.
int DigitValue(const std::string& text, const std::string& key) { return std::atoi(ValueOf(text, key, 1).c_str()); }

}  // namespace

std::string JpegCommentEventText(const uint8_t* jpeg, int length) {
  if (!jpeg || length < 2) return {};
  const uint8_t* marker = nullptr;
  for (int i = 0; i + 1 < length; ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xFE) {
      marker = jpeg + i;
      break;
    }
  if (!marker) return {};
  const uint8_t* segment = marker + 2;  // the length field
  const uint8_t* end = jpeg + length;
  if (end - segment < 4) return {};
  // The big-endian segment length counts its own two bytes. Example: 0x0010 caps the window at 16
  // bytes, which leaves at most 12 bytes of text.
  const int segmentLength = (segment[0] << 8) | segment[1];
  int available = static_cast<int>(end - segment);
  if (available > kCommentWindow) available = kCommentWindow;
  if (available > segmentLength) available = segmentLength;
  if (available < 4 || segment[2] != 'Z' || segment[3] != 0x03) return {};
  const char* text = reinterpret_cast<const char*>(segment + 4);
  return std::string(text, strnlen(text, static_cast<std::size_t>(available - 4)));
}

CameraEventKeys ReadCameraEventKeys(const std::string& text, int channel) {
  CameraEventKeys keys;
  for (int input = 0; input < 4; ++input)
    if (DigitValue(text, "IO" + std::to_string(input) + ":") != 0) keys.mask |= 1 << input;
  if (channel < 1 || channel > 4) return keys;  // the channel keys read "NULL", which no camera sends
  const std::string digit = std::to_string(channel - 1);
  if (DigitValue(text, "V" + digit + ":") != 0) keys.mask |= 0x10;
  if (DigitValue(text, "M" + digit + ":") != 0) keys.mask |= 0x20;
  if (DigitValue(text, "T" + digit + ":") != 0) keys.mask |= 0x40;
  const std::string value = ValueOf(text, "TL" + digit + ":", 7);
  if (!value.empty()) {
    // Example: "C25.500" gives 25.5 and "+25.5 C". Any letter other than 'C' is shown as F.
    const double degrees = std::atof(value.substr(1, 6).c_str());
    keys.temperature.Format(L"%+.1f %c", degrees, value[0] == 'C' ? L'C' : L'F');
  }
  return keys;
}
