// libFuzzer target: the GIF block walk and the single-frame pictures cut
// from what it found; every frame lies inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "devicemanager/windows/parsers/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GifStructure gif;
  if (!ReadGifStructure(data, size, gif)) return 0;
  for (std::size_t i = 0; i < gif.frames.size(); ++i) {
    const GifFrameInfo& f = gif.frames[i];
    if (f.begin < gif.headerEnd || f.end > size || f.begin >= f.end) std::abort();
    GifStructure one;
    const auto single = BuildSingleFrameGif(data, gif, i);
    if (!ReadGifStructure(single.data(), single.size(), one) || one.frames.size() != 1) std::abort();
  }
  return 0;
}
