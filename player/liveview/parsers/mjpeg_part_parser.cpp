/*
 * Reads the Motion-JPEG stream one byte at a time through three states. Header slides a 7-byte
 * window until it sees "Content", then collects header text up to the blank line; HeaderComplete
 * takes the length and time text from it. Jpeg skips bytes until FF D8, rewinds the header
 * matching, and moves to Collect when the length is usable. Collect copies bytes into the fixed
 * buffer until the length is reached, then passes the JPEG to the sink only if it ends in FF D9,
 * and returns to Header either way.
 */
#include "player/liveview/parsers/mjpeg_part_parser.h"

#include <cstdlib>
#include <cstring>

namespace {

// Eight bytes with the terminator, but only the seven letters are compared, since the compare uses
// the window's size.
constexpr char kContent[] = "Content";

// The number after `key` in the header (saturating); false when the key is
// absent or no number follows it.
bool NumberAfter(const std::string& header, const char* key, long* value) {
  // Only the first occurrence of the key is read; strtol skips any leading spaces.
  const std::size_t at = header.find(key);
  if (at == std::string::npos) return false;
  const char* begin = header.c_str() + at + std::strlen(key);
  char* end = nullptr;
  const long number = std::strtol(begin, &end, 10);
  if (end == begin) return false;
  *value = number;
  return true;
}

}  // namespace

// The JPEG buffer is allocated once, at the largest size allowed.
MjpegPartParser::MjpegPartParser(JpegSink sink) : sink_(std::move(sink)), jpeg_(new uint8_t[kMjpegMaxJpegBytes]) {}

void MjpegPartParser::Feed(uint8_t byte) {
  switch (state_) {
    case State::Header:
      HeaderByte(byte);
      break;
    case State::Jpeg:
      JpegByte(byte);
      break;
    case State::Collect:
      CollectByte(byte);
      break;
  }
}

void MjpegPartParser::Restart() {
  state_ = State::Header;
  inHeader_ = false;
  header_.clear();
  std::memset(window_, 0, sizeof window_);
}

void MjpegPartParser::HeaderByte(uint8_t byte) {
  if (!inHeader_) {
    std::memmove(window_, window_ + 1, sizeof window_ - 1);
    window_[sizeof window_ - 1] = static_cast<char>(byte);
    if (std::memcmp(window_, kContent, sizeof window_) == 0) {
      inHeader_ = true;
      header_.assign(kContent);
    }
    return;
  }
  // The bound is checked before the byte is appended, so header_ never holds more than 256 bytes.
  if (header_.size() >= kMjpegMaxHeaderBytes) {
    // No blank line within the bound: not a header we can read.
    Restart();
    return;
  }
  header_ += static_cast<char>(byte);
  if (header_.size() >= 4 && header_.compare(header_.size() - 4, 4, "\r\n\r\n") == 0) HeaderComplete();
}

// The lower-case key is preferred when it is present. Lengths are clamped so JpegByte drops them:
// over 262,144 becomes 262,145, a negative value becomes -1, and 0 stays 0.
void MjpegPartParser::HeaderComplete() {
  // Without a length the part keeps the length of the one before.
  long length = 0;
  const bool named = header_.find("Content-length: ") != std::string::npos
                         ? NumberAfter(header_, "Content-length: ", &length)
                         : NumberAfter(header_, "Content-Length: ", &length);
  if (named)
    length_ = length > kMjpegMaxJpegBytes ? kMjpegMaxJpegBytes + 1 : length < 0 ? -1 : static_cast<int>(length);
  // Without "Content-auth", the previous part's time text is kept.
  if (header_.find("Content-auth") != std::string::npos) timeText_ = TimeTextOf(header_);
  state_ = State::Jpeg;
  previous_ = 0;
}

// key + 14 skips the 12 letters of "Content-auth" and two more characters. In "2016-01-02
// 10:11:12.345", the colons are at 13 and 16 and the dot at 19 = 16 + 3 = 13 + 6, so the text is
// cut to 19 characters.
std::string MjpegPartParser::TimeTextOf(const std::string& header) {
  const std::size_t key = header.find("Content-auth");
  if (key == std::string::npos || key + 14 > header.size()) return {};
  std::string text = header.substr(key + 14, kMjpegMaxTimeText);
  const std::size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  const std::size_t dot = text.rfind('.');
  const std::size_t colon = text.rfind(':');
  // colon > 0 keeps colon - 1 from wrapping around.
  if (dot != std::string::npos && colon != std::string::npos && colon > 0) {
    const std::size_t before = text.rfind(':', colon - 1);
    if (dot == colon + 3 && before != std::string::npos && dot == before + 6) text.resize(dot);
  }
  return text;
}

// previous_ was zeroed when the header completed, so only two JPEG bytes in a row can match FF D8;
// everything before them is dropped.
void MjpegPartParser::JpegByte(uint8_t byte) {
  const bool start = previous_ == 0xFF && byte == 0xD8;
  previous_ = byte;
  if (!start) return;
  // Restart leaves length_, timeText_ and the buffer alone, so the part's values survive it.
  Restart();                                                // header matching starts again for the next part
  if (length_ < 1 || length_ > kMjpegMaxJpegBytes) return;  // the part is dropped
  jpeg_[0] = 0xFF;
  jpeg_[1] = 0xD8;
  collected_ = 2;
  state_ = State::Collect;
  // A length of exactly 2 is already reached, so the end check runs at once and fails, because
  // bytes 0 and 1 are FF D8.
  if (collected_ >= length_) CollectByte(0);
}

// Once length_ bytes are in, the state returns to Header whether or not the JPEG ends in FF D9.
void MjpegPartParser::CollectByte(uint8_t byte) {
  if (collected_ < length_) jpeg_[collected_++] = byte;
  if (collected_ < length_) return;
  const int length = length_;
  const bool complete = length >= 2 && jpeg_[length - 2] == 0xFF && jpeg_[length - 1] == 0xD9;
  state_ = State::Header;
  if (complete) sink_(jpeg_.get(), length, timeText_);
}
