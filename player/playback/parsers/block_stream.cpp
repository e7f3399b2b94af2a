/*
 * Parses the recorder's block stream with a three-state machine: block header, then for video
 * streams frame header and frame data repeating until blockLeft_ reaches 0, or for picture streams
 * a single data piece per block. pending_ gathers a header or payload across Feed calls until it
 * is whole. Each finished piece is handed to the handler pointing into pending_, which is cleared
 * right after the call, so its data is valid only during the call. Fail marks the stream both
 * ended and failed, while a handler's stop marks it only ended.
 */
#include "player/playback/parsers/block_stream.h"

#include <algorithm>

namespace {

// Little-endian: bytes 01 02 00 00 give 0x201.
uint32_t Word(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool IsBlockMarker(uint32_t marker) { return marker == BLOCK_MARKER || marker == BLOCK_MARKER_ALT; }

BlockHeader ReadBlockHeader(const uint8_t* bytes) {
  BlockHeader header;
  header.marker = Word(bytes);
  header.length = Word(bytes + 4);
  header.blockNumber = Word(bytes + 8);
  header.previousBlock = Word(bytes + 12);
  header.time = static_cast<int32_t>(Word(bytes + 16));
  header.hundredths = Word(bytes + 20);
  return header;
}

FrameHeader ReadFrameHeader(const uint8_t* bytes) {
  FrameHeader header;
  // The length is the low 24 bits and the kind is byte 3, the word's high byte: bytes 10 00 00 21
  // give length 16, kind 0x21 (selector 2).
  header.length = Word(bytes) & 0xFFFFFF;
  header.kind = bytes[3];
  header.time = Word(bytes + 4);
  header.hundredths = bytes[8];  // only the low byte counts
  return header;
}

bool BlockStreamReader::Take(const uint8_t*& data, std::size_t& size, std::size_t want) {
  // want - pending_.size() is what is still missing: with want 24, pending_ holding 10 and 100
  // bytes in, 14 are taken and 86 remain for the next state.
  const std::size_t n = std::min(size, want - pending_.size());
  pending_.insert(pending_.end(), data, data + n);
  data += n;
  size -= n;
  return pending_.size() == want;
}

bool BlockStreamReader::Fail() {
  failed_ = true;
  ended_ = true;
  return false;
}

bool BlockStreamReader::StartBlock() {
  block_ = ReadBlockHeader(pending_.data());
  pending_.clear();
  // The marker is checked before the length is trusted.
  if (!IsBlockMarker(block_.marker)) return Fail();
  if (payload_ == Payload::Picture) {
    // A length of 0 is allowed here and gives an empty picture, which Feed hands over without
    // further input.
    if (block_.length > MAX_BLOCK_PICTURE) return Fail();
    dataSize_ = block_.length;
    state_ = State::Data;
    return true;
  }
  blockLeft_ = block_.length;
  state_ = blockLeft_ == 0 ? State::BlockHeader : State::FrameHeader;
  return true;
}

bool BlockStreamReader::StartFrame() {
  if (blockLeft_ < FRAME_HEADER_SIZE) return Fail();  // the block ends inside a frame header
  frame_ = ReadFrameHeader(pending_.data());
  pending_.clear();
  blockLeft_ -= FRAME_HEADER_SIZE;
  // The length is checked against what remains after the header: a 112-byte block leaves 100, so a
  // 100-byte frame fits and a 101-byte one fails.
  if (frame_.length < 1 || frame_.length > MAX_FRAME_LENGTH || frame_.length > blockLeft_) return Fail();
  dataSize_ = frame_.length;
  state_ = State::Data;
  return true;
}

bool BlockStreamReader::Feed(const uint8_t* data, std::size_t size, const PieceHandler& handler) {
  if (ended_) return false;
  while (true) {
    // A video block whose frames were all taken is followed by the next
    // block; an empty picture is handed over like any other.
    if (state_ == State::FrameHeader && blockLeft_ < FRAME_HEADER_SIZE && blockLeft_ > 0) return Fail();
    // Input running out normally means waiting for the next Feed; only a zero-length data piece
    // can still be completed with none.
    if (size == 0 && !(state_ == State::Data && dataSize_ == 0)) return true;
    switch (state_) {
      case State::BlockHeader:
        if (!Take(data, size, BLOCK_HEADER_SIZE)) return true;
        if (!StartBlock()) return false;
        break;
      case State::FrameHeader:
        if (!Take(data, size, FRAME_HEADER_SIZE)) return true;
        if (!StartFrame()) return false;
        break;
      case State::Data: {
        if (!Take(data, size, dataSize_)) return true;
        StreamPiece piece{block_, frame_, pending_.data(), pending_.size()};
        bool goOn = handler(piece);
        // pending_ is cleared and the state advanced before the stop is honoured, so the reader
        // never holds a piece twice.
        pending_.clear();
        if (payload_ == Payload::Frames) {
          blockLeft_ -= dataSize_;
          state_ = blockLeft_ == 0 ? State::BlockHeader : State::FrameHeader;
        } else {
          state_ = State::BlockHeader;
        }
        if (!goOn) {
          ended_ = true;
          return false;
        }
        break;
      }
    }
  }
}
