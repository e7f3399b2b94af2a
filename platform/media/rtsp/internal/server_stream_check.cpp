#include "platform/media/rtsp/internal/server_stream_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace orvo::rtsp {
namespace {

// The library keeps this many characters of a line (its buffer of 4096
// with the terminating zero).
constexpr std::size_t kKeptLineCharacters = 4095;

// Whether `line` starts with `prefix`, in any case.
bool StartsWithAnyCase(const std::string& line, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (line.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// An answer's status line with a 3xx code, read as the library reads it
// (words after any blanks, the code as atoi takes it). The library would
// follow it with a connection of its own, past the relay.
bool IsRedirection(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line.compare(i, 5, "RTSP/") != 0) return false;
  i = line.find_first_of(" \t", i);
  if (i == std::string::npos) return false;
  const int code = std::atoi(line.c_str() + i);
  return code >= 300 && code < 400;
}

}  // namespace

std::size_t ServerStreamCheck::Take(const std::uint8_t* data, std::size_t size) {
  if (Failed()) return 0;
  std::size_t taken = 0;
  while (taken < size) {
    switch (part_) {
      case Part::Header:
        if (!TakeHeaderByte(data[taken])) return taken;
        ++taken;
        break;
      case Part::FrameLength:
        frameLength_[frameLengthBytes_++] = data[taken++];
        if (frameLengthBytes_ == sizeof frameLength_) {
          remaining_ = static_cast<std::size_t>(frameLength_[1]) << 8 | frameLength_[2];
          if (remaining_ < kMinInterleavedFrameBytes) {
            Fail("an interleaved frame of " + std::to_string(remaining_) + " bytes");
            return taken - 1;
          }
          part_ = Part::FrameData;
        }
        break;
      case Part::FrameData:
      case Part::Body: {
        const std::size_t n = std::min(remaining_, size - taken);
        taken += n;
        remaining_ -= n;
        if (remaining_ == 0) StartMessage();
        break;
      }
    }
  }
  return taken;
}

bool ServerStreamCheck::TakeHeaderByte(std::uint8_t byte) {
  if (++headerBytes_ > kMaxAnswerHeaderBytes) {
    return Fail("an answer's header longer than " + std::to_string(kMaxAnswerHeaderBytes) + " bytes");
  }
  if (byte == '$' && firstLine_ && line_.empty()) {
    part_ = Part::FrameLength;
    frameLengthBytes_ = 0;
    return true;
  }
  if (byte == '\n') return EndLine();
  if (byte != '\r' && line_.size() < kKeptLineCharacters) line_.push_back(static_cast<char>(byte));
  return true;
}

// The library parses every line after the first; an empty line ends the
// header, and the body that the last "Content-Length" announced follows.
bool ServerStreamCheck::EndLine() {
  const bool first = firstLine_;
  firstLine_ = false;
  if (line_.empty()) {
    remaining_ = static_cast<std::size_t>(contentLength_);
    if (remaining_ == 0) {
      StartMessage();
    } else {
      part_ = Part::Body;
    }
    return true;
  }
  if (first && IsRedirection(line_)) return Fail("a redirection, which is not followed");
  if (!first && StartsWithAnyCase(line_, "Content-Length:")) {
    // Read as strtol reads it, but a sign or a value past the bound ends
    // the session: the library would take the value into an int.
    std::size_t i = std::strlen("Content-Length:");
    while (i < line_.size() && std::isspace(static_cast<unsigned char>(line_[i]))) ++i;
    if (i < line_.size() && line_[i] == '-') return Fail("a negative Content-Length");
    if (i < line_.size() && line_[i] == '+') ++i;
    long value = 0;
    for (; i < line_.size() && std::isdigit(static_cast<unsigned char>(line_[i])); ++i) {
      value = value * 10 + (line_[i] - '0');
      if (value > static_cast<long>(kMaxAnswerBodyBytes)) {
        return Fail("an answer's body longer than " + std::to_string(kMaxAnswerBodyBytes) + " bytes");
      }
    }
    contentLength_ = value;
  }
  line_.clear();
  return true;
}

void ServerStreamCheck::StartMessage() {
  part_ = Part::Header;
  headerBytes_ = 0;
  firstLine_ = true;
  line_.clear();
  contentLength_ = 0;
}

bool ServerStreamCheck::Fail(std::string why) {
  why_ = std::move(why);
  return false;
}

}  // namespace orvo::rtsp
