/*
 * Finds where a GIF's header, global colour table and each frame's blocks lie, without decoding
 * any image data, so that each frame can be cut out as a GIF of its own. ReadGifStructure walks
 * the blocks once and fills a GifStructure with offsets only. BuildSingleFrameGif therefore needs
 * the same buffer the structure was read from. GifFrameDurationMs turns a frame's delay into
 * milliseconds.
 */
#include "devicemanager/windows/parsers/gif_reader.h"

#include <cstring>

namespace {

// GIF stores every size little-endian: bytes 0x34 0x12 give 0x1234.
int Le16(const BYTE* p) { return p[0] | (p[1] << 8); }

// Skips data sub-blocks from `pos`; the position after their terminator, or
// 0 when they run past the data.
std::size_t SkipSubBlocks(const BYTE* data, std::size_t size, std::size_t pos) {
  // Each sub-block is a length byte and that many bytes, and a zero length is the terminator. With
  // bytes 3, a, b, c, 0 from pos 10, the loop steps to 14 and returns 15.
  while (pos < size) {
    const std::size_t length = data[pos];
    if (length == 0) return pos + 1;
    pos += length + 1;
  }
  // Zero is never a real end here, since every call starts past the 13 header bytes.
  return 0;
}

}  // namespace

bool ReadGifStructure(const BYTE* data, std::size_t size, GifStructure& gif) {
  gif = GifStructure{};
  // The output is reset first, so a false return leaves no frames of an earlier call. Only the
  // three signature bytes are checked, so any version passes.
  if (!data || size < 13 || std::memcmp(data, "GIF", 3) != 0) return false;
  gif.screenWidth = Le16(data + 6);
  gif.screenHeight = Le16(data + 8);
  const BYTE packed = data[10];
  std::size_t pos = 13;
  if (packed & 0x80) {
    // The table holds 2^(n+1) RGB triples, n being the packed byte's low three bits. For n = 7
    // that is 256 entries, 3 << 8 = 768 bytes.
    const std::size_t table = 3u << ((packed & 7) + 1);
    if (pos + table > size) return false;
    // The background index is used only when it falls inside the table; otherwise the white
    // default stays.
    if (3u * data[11] < table) {
      const std::size_t entry = pos + 3u * data[11];
      gif.background = RGB(data[entry], data[entry + 1], data[entry + 2]);
    }
    pos += table;
  }
  gif.headerEnd = pos;

  // A control extension applies only to the next image. hasControl is cleared after each image, so
  // a later image without one gets delay -1 and disposal 0.
  GifFrameInfo pending;  // the graphic control extension seen for the next image
  bool hasControl = false;
  while (pos < size) {
    const BYTE introducer = data[pos];
    if (introducer == 0x21) {
      if (pos + 2 > size) break;
      const BYTE label = data[pos + 1];
      // An unknown label ends the walk, but the frames found so far are kept.
      if (label != 0xF9 && label != 0xFE && label != 0x01 && label != 0xFF) break;
      if (label == 0xF9) {
        // Byte pos+2 is the block size, pos+3 is the packed byte and pos+4..5 is the delay. A size
        // below 4 ends the walk.
        if (pos + 6 > size || data[pos + 2] < 4) break;
        pending = GifFrameInfo{};
        pending.begin = pos;
        pending.disposal = (data[pos + 3] >> 2) & 7;
        pending.delay = Le16(data + pos + 4);
        hasControl = true;
      }
      const std::size_t next = SkipSubBlocks(data, size, pos + 2);
      if (next == 0) break;
      pos = next;
    } else if (introducer == 0x2C) {
      if (pos + 10 > size) break;
      // The frame starts at its control extension when it has one, so a copied frame keeps its
      // delay and disposal.
      GifFrameInfo frame = hasControl ? pending : GifFrameInfo{};
      if (!hasControl) frame.begin = pos;
      frame.left = Le16(data + pos + 1);
      frame.top = Le16(data + pos + 3);
      frame.width = Le16(data + pos + 5);
      frame.height = Le16(data + pos + 7);
      const BYTE imagePacked = data[pos + 9];
      std::size_t at = pos + 10;
      // A local colour table is skipped by the same size rule as the global one.
      if (imagePacked & 0x80) at += 3u << ((imagePacked & 7) + 1);
      if (at + 1 > size) break;  // the LZW code size byte
      const std::size_t next = SkipSubBlocks(data, size, at + 1);
      if (next == 0) break;
      frame.end = next;
      gif.frames.push_back(frame);
      hasControl = false;
      pos = next;
    } else {
      break;  // the trailer, or a byte that starts no block
    }
  }
  // A truncated last frame is dropped, while the complete frames before it still count.
  return !gif.frames.empty();
}

std::vector<BYTE> BuildSingleFrameGif(const BYTE* data, const GifStructure& gif, std::size_t frame) {
  // The header is copied unchanged, so the logical screen size stays. at() throws
  // std::out_of_range for a frame index past the list.
  std::vector<BYTE> out(data, data + gif.headerEnd);
  const GifFrameInfo& f = gif.frames.at(frame);
  out.insert(out.end(), data + f.begin, data + f.end);
  out.push_back(0x3B);
  return out;
}

// Delays 0 to 4, and the -1 of a frame without a control extension, all become 100 ms. A delay of
// 5 gives 50 ms.
int GifFrameDurationMs(int delay) { return delay > 4 ? delay * 10 : 100; }
