// The recorder's frame stream: blocks, each a 24-byte BlockHeader followed
// at once by its payload. A JPEG recorder's payload is one JPEG picture; a
// video recorder's is a run of frames, each a 12-byte FrameHeader and the
// frame's coded data (H.264, Annex B). Every word is little-endian.
//
// BlockStreamReader takes the stream in pieces of any size (a header or a
// payload may span reads, several blocks may come in one) and hands over
// each whole picture or frame. Every length is checked before anything is
// copied: a bad marker, a JPEG longer than the picture buffer, a frame of
// length 0, longer than the frame buffer or longer than what is left of its
// block, or a block that ends inside a frame header ends the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

constexpr uint32_t BLOCK_MARKER = 0xC8FFFFFF;
constexpr uint32_t BLOCK_MARKER_ALT = 0xC9FFFFFF;
constexpr std::size_t BLOCK_HEADER_SIZE = 24;
constexpr std::size_t FRAME_HEADER_SIZE = 12;
// Largest JPEG picture of a block, and largest coded frame.
constexpr uint32_t MAX_BLOCK_PICTURE = 0x40000;
constexpr uint32_t MAX_FRAME_LENGTH = 0xC0000;

struct BlockHeader {
  uint32_t marker = 0;
  uint32_t length = 0;          // payload bytes after the header
  uint32_t blockNumber = 0;     // this block (asked for by a forward step)
  uint32_t previousBlock = 0;   // the block before it (asked for by a backward step)
  int32_t time = 0;             // UTC seconds of the frame
  uint32_t hundredths = 0;
};

struct FrameHeader {
  uint32_t length = 0;  // 24 bits: the coded data that follows
  uint8_t kind = 0;     // low nibble: codec kind; high nibble: decoder selector
  uint32_t time = 0;    // UTC seconds
  uint32_t hundredths = 0;
  int DecoderSelector() const { return kind >> 4; }
};

// Reads the wire forms (exactly 24 and 12 bytes).
BlockHeader ReadBlockHeader(const uint8_t* bytes);
FrameHeader ReadFrameHeader(const uint8_t* bytes);
bool IsBlockMarker(uint32_t marker);

// One picture (JPEG streams) or frame (video streams) taken off the stream.
struct StreamPiece {
  BlockHeader block;
  FrameHeader frame;   // video streams only
  const uint8_t* data = nullptr;
  std::size_t size = 0;
};

class BlockStreamReader {
 public:
  enum class Payload { Picture, Frames };
  // Return false to end the stream after this piece.
  using PieceHandler = std::function<bool(const StreamPiece&)>;

  explicit BlockStreamReader(Payload payload) : payload_(payload) {}

  // Takes the next bytes. False once the stream has ended: a bad length or
  // marker, or a handler that asked to stop (ended() tells which).
  bool Feed(const uint8_t* data, std::size_t size, const PieceHandler& handler);
  bool ended() const { return ended_; }
  bool failed() const { return failed_; }

 private:
  enum class State { BlockHeader, FrameHeader, Data };
  // Moves up to `want` bytes from the input into pending_; true when it
  // then holds `want` bytes.
  bool Take(const uint8_t*& data, std::size_t& size, std::size_t want);
  bool StartBlock();
  bool StartFrame();
  bool Fail();

  Payload payload_;
  State state_ = State::BlockHeader;
  std::vector<uint8_t> pending_;
  BlockHeader block_;
  FrameHeader frame_;
  std::size_t blockLeft_ = 0;  // video: bytes of the block not yet taken
  std::size_t dataSize_ = 0;   // bytes of the picture or frame being read
  bool ended_ = false;
  bool failed_ = false;
};
