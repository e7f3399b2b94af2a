/*
 * Builds animated GIF89a bytes in memory from palette-indexed frames and serves the loading
 * animation as a resource. EncodeGif writes the header, the padded global palette and a looping
 * extension. Then, for each frame, it writes a graphic control extension, an image descriptor and
 * LZW data from LiteralLzw, which BitWriter packs lowest bit first and PutSubBlocks cuts into
 * blocks. FindGifResource encodes LoadingRing's frames once and keeps the bytes.
 */
#include "devicemanager/resources/loading_gif.h"

#include <cmath>

#include "devicemanager/resources/resource.h"

namespace orvo::devmgr {
namespace {

class BitWriter {
 public:
  // Each code is shifted above the bits still pending, and whole bytes leave from the bottom, so
  // at most 7 bits wait between calls; Flush pads them with zero bits.
  void Put(unsigned code, int width) {
    accumulator_ |= code << filled_;
    filled_ += width;
    while (filled_ >= 8) {
      bytes.push_back(static_cast<std::uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      filled_ -= 8;
    }
  }
  void Flush() {
    if (filled_ > 0) bytes.push_back(static_cast<std::uint8_t>(accumulator_ & 0xFF));
    accumulator_ = 0;
    filled_ = 0;
  }
  std::vector<std::uint8_t> bytes;

 private:
  unsigned accumulator_ = 0;
  int filled_ = 0;
};

void PutWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The smallest bit count whose power of two holds the entries, at least 1: 8 entries give 3, 5
// give 3 and 2 give 1.
int PaletteBits(std::size_t entries) {
  int bits = 1;
  while ((std::size_t{1} << bits) < entries) ++bits;
  return bits;
}

// LZW data that only ever uses literal codes: a clear code comes before the
// table would grow past the first code width, so every code has the same
// width. Larger than real compression, but small pictures stay small.
std::vector<std::uint8_t> LiteralLzw(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
  const unsigned clear = 1u << minCodeSize;
  const unsigned end = clear + 1;
  const int width = minCodeSize + 1;
  // After a clear, the next table code is clear + 2, and each literal after the first adds one
  // entry. So `run` codes leave the table one code short of widening. With minCodeSize 3: clear 8,
  // end 9, width 4, and a clear before every 6 pixels.
  const std::size_t run = (std::size_t{1} << minCodeSize) - 2;
  BitWriter bits;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % run == 0) bits.Put(clear, width);
    bits.Put(pixels[i], width);
  }
  bits.Put(end, width);
  bits.Flush();
  return bits.bytes;
}

void PutSubBlocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data) {
  // Each block is a length byte followed by up to 255 data bytes, and a zero byte ends the series:
  // 600 bytes become blocks of 255, 255 and 90.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
}

// Eight dots on a ring; the bright dot and its fading tail turn one step a
// frame.
GifPicture LoadingRing() {
  constexpr int kSize = 40;
  constexpr int kDots = 8;
  GifPicture picture;
  picture.width = kSize;
  picture.height = kSize;
  picture.delay = 10;
  picture.disposal = 1;
  // 0 white background, 1..4 the dot shades from bright to faint.
  picture.palette = {255, 255, 255, 40,  138, 186, 95,  168, 206, 150, 196, 224,
                     205, 225, 238, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  for (int frame = 0; frame < kDots; ++frame) {
    std::vector<std::uint8_t> pixels(kSize * kSize, 0);
    for (int dot = 0; dot < kDots; ++dot) {
      // Dot 0 sits 14 pixels above the centre, and later dots go clockwise because y grows
      // downwards.
      const double angle = 2 * M_PI * dot / kDots - M_PI / 2;
      const double cx = kSize / 2.0 + 14 * std::cos(angle);
      const double cy = kSize / 2.0 + 14 * std::sin(angle);
      // The number of steps a dot lags behind the frame's bright dot: in frame 0, dot 0 gets shade
      // 1, dot 7 shade 2, dot 6 shade 3 and the rest shade 4.
      const int behind = (frame - dot + kDots) % kDots;
      const std::uint8_t shade = static_cast<std::uint8_t>(behind < 3 ? 1 + behind : 4);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
          if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= 3.6 * 3.6)
            pixels[static_cast<std::size_t>(y * kSize + x)] = shade;
    }
    picture.frames.push_back(std::move(pixels));
  }
  return picture;
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const GifPicture& picture) {
  std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  const int bits = PaletteBits(picture.palette.size() / 3);
  PutWord(out, picture.width);
  PutWord(out, picture.height);
  // The global table flag, with colour resolution and table size each stored as bits − 1; the
  // 8-entry loading palette gives 0xA2.
  out.push_back(static_cast<std::uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1)));
  out.push_back(0);  // background index
  out.push_back(0);  // aspect
  std::vector<std::uint8_t> palette = picture.palette;
  // The stored table must hold exactly 2 to the power of bits entries, so a shorter palette is
  // padded with zero bytes.
  palette.resize(std::size_t{3} << bits, 0);
  out.insert(out.end(), palette.begin(), palette.end());
  // Loop for ever.
  const std::uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  out.insert(out.end(), std::begin(loop), std::end(loop));
  // GIF needs a minimum code size of at least 2, so a 2-colour palette still uses 2.
  const int minCodeSize = std::max(2, bits);
  for (const auto& frame : picture.frames) {
    const bool transparent = picture.transparentIndex >= 0;
    out.insert(out.end(),
               {0x21, 0xF9, 0x04, static_cast<std::uint8_t>((picture.disposal << 2) | (transparent ? 1 : 0))});
    PutWord(out, picture.delay);
    out.push_back(static_cast<std::uint8_t>(transparent ? picture.transparentIndex : 0));
    out.push_back(0);
    out.push_back(0x2C);
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, picture.width);
    PutWord(out, picture.height);
    out.push_back(0);  // no local colour table, not interlaced
    out.push_back(static_cast<std::uint8_t>(minCodeSize));
    PutSubBlocks(out, LiteralLzw(frame, minCodeSize));
  }
  out.push_back(0x3B);
  return out;
}

const std::vector<std::uint8_t>* FindGifResource(unsigned id) {
  if (id != IDR_LOADING_GIF) return nullptr;
  // Built on the first request only; later calls return the same bytes.
  static const std::vector<std::uint8_t> loading = EncodeGif(LoadingRing());
  return &loading;
}

}  // namespace orvo::devmgr
