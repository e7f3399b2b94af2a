// libFuzzer target: the recorder's block stream (block headers, JPEG
// pictures, frame headers and frames) fed with arbitrary bytes in pieces.
// The first byte chooses pictures or frames and the piece size; every
// piece handed over must lie inside the limits the reader promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "player/playback/parsers/block_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool frames = data[0] & 1;
  const std::size_t piece = 1 + (data[0] >> 1);
  BlockStreamReader reader(frames ? BlockStreamReader::Payload::Frames : BlockStreamReader::Payload::Picture);
  const auto check = [frames](const StreamPiece& p) {
    if (!IsBlockMarker(p.block.marker)) std::abort();
    if (frames) {
      if (p.size != p.frame.length || p.size < 1 || p.size > MAX_FRAME_LENGTH || p.size > p.block.length) std::abort();
    } else if (p.size != p.block.length || p.size > MAX_BLOCK_PICTURE) {
      std::abort();
    }
    return true;
  };
  for (std::size_t at = 1; at < size; at += piece) {
    const std::size_t n = size - at < piece ? size - at : piece;
    if (!reader.Feed(data + at, n, check)) break;
  }
  return 0;
}
