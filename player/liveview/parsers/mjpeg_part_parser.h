// The byte-wise reader of a camera's multipart Motion-JPEG stream. A part
// is a header (from "Content" to the blank line) followed by one JPEG whose
// length the header gives; a JPEG is handed on only when it holds exactly
// that many bytes and ends with FF D9. Everything is bounded: the header
// keeps at most 256 bytes, a JPEG at most 262,144.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

constexpr int kMjpegMaxJpegBytes = 262144;
constexpr int kMjpegMaxHeaderBytes = 256;
constexpr int kMjpegMaxTimeText = 255;

class MjpegPartParser {
 public:
  // A complete JPEG and the part's time text ("Content-auth", milliseconds
  // cut), valid during the call.
  using JpegSink = std::function<void(const uint8_t* jpeg, int length, const std::string& timeText)>;

  explicit MjpegPartParser(JpegSink sink);

  void Feed(uint8_t byte);
  void Feed(const uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) Feed(data[i]);
  }

  // The JPEG length of the last header that named one.
  int length() const { return length_; }

  // The time text of a "Content-auth" value: at most 255 characters, up to
  // the end of its line; "2016-01-02 10:11:12.345" loses ".345".
  static std::string TimeTextOf(const std::string& header);

 private:
  enum class State { Header, Jpeg, Collect };
  void HeaderByte(uint8_t byte);
  void HeaderComplete();
  void JpegByte(uint8_t byte);
  void CollectByte(uint8_t byte);
  void Restart();

  JpegSink sink_;
  State state_ = State::Header;
  char window_[7] = {};  // the last seven bytes while looking for "Content"
  bool inHeader_ = false;
  std::string header_;
  std::string timeText_;
  int length_ = 0;
  uint8_t previous_ = 0;
  std::unique_ptr<uint8_t[]> jpeg_;
  int collected_ = 0;
};
