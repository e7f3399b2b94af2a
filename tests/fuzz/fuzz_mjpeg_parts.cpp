// libFuzzer target: the Motion-JPEG part reader and the camera's comment
// event keys fed with arbitrary bytes, as a camera could send them. The
// reader must hand on only whole JPEGs within its bound; the comment reader
// must stay inside the JPEG it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "player/liveview/parsers/mjpeg_part_parser.h"
#include "player/video/parsers/jpeg_comment_events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  MjpegPartParser parser([](const uint8_t* jpeg, int length, const std::string& time) {
    if (length < 2 || length > kMjpegMaxJpegBytes) std::abort();
    if (jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg[length - 2] != 0xFF || jpeg[length - 1] != 0xD9) std::abort();
    if (time.size() > kMjpegMaxTimeText) std::abort();
    // What the decode thread does with every stored JPEG.
    for (int channel = 0; channel <= 4; ++channel) ReadCameraEventKeys(JpegCommentEventText(jpeg, length), channel);
  });
  parser.Feed(data, size);
  // The input itself as a JPEG, in a buffer of its exact size.
  const std::vector<uint8_t> copy(data, data + size);
  const std::string text = JpegCommentEventText(copy.data(), static_cast<int>(copy.size()));
  if (text.size() > 262) std::abort();
  ReadCameraEventKeys(text, 1);
  return 0;
}
