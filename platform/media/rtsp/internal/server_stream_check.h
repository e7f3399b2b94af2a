// What an RTSP server may send on its connection before the RTSP library
// reads it. The library takes an answer's header a byte at a time without
// end and reserves whatever body length the header announces (two
// gigabytes, filled as fast as the server sends), so the relay in front of
// it (server_relay.h) passes the server's bytes through this check and ends
// the session at the first step past a bound.
//
// The bytes are split as the library splits them: at the start of a
// message a '$' (after any carriage returns) opens an interleaved frame
// (channel, 16-bit length, data); anything else is a message whose header
// lines end at an empty line, followed by "Content-Length" bytes of body.
// Lines are read as the library reads them: carriage returns dropped
// wherever they stand, only the first 4095 characters parsed, the last
// "Content-Length" line counting.
//
// A redirection (a 3xx answer) ends the session too: the library would
// follow it with a connection of its own, which nothing here could bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvo::rtsp {

// The header of one message, from its first byte to its empty line. Real
// answers, challenges included, take well under 2 KiB.
constexpr std::size_t kMaxAnswerHeaderBytes = 16 * 1024;
// The body of one message: what an answer's request can use. A session
// description takes a few KiB; the other answers carry a few lines at most.
constexpr std::size_t kMaxAnswerBodyBytes = 64 * 1024;
// The smallest interleaved frame an RTP or RTCP packet makes. The library
// reads a shorter frame's data as the next message while streaming and
// skips it while setting up, so a shorter one is refused rather than read
// one way here and another there.
constexpr std::size_t kMinInterleavedFrameBytes = 8;

class ServerStreamCheck {
 public:
  // Takes the next `size` bytes from the server; answers how many of them
  // may go on to the library: all of them, or those before the first byte
  // past a bound (the check then failed and takes nothing more).
  std::size_t Take(const std::uint8_t* data, std::size_t size);

  bool Failed() const { return !why_.empty(); }
  // What went past a bound, for the log line; empty while none did.
  const std::string& Why() const { return why_; }

 private:
  enum class Part { Header, FrameLength, FrameData, Body };

  // One byte of a message's header; false when it went past a bound.
  bool TakeHeaderByte(std::uint8_t byte);
  bool EndLine();
  void StartMessage();
  bool Fail(std::string why);

  Part part_ = Part::Header;
  std::size_t headerBytes_ = 0;
  bool firstLine_ = true;
  std::string line_;  // the current line as the library keeps it
  long contentLength_ = 0;
  std::uint8_t frameLength_[3] = {};
  std::size_t frameLengthBytes_ = 0;
  std::size_t remaining_ = 0;  // of the frame's data or the body
  std::string why_;
};

}  // namespace orvo::rtsp
