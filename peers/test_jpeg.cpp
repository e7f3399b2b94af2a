#include "peers/test_jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace orvo::test {
namespace {

std::string MakeJpeg(int width, int height, uint8_t red, uint8_t green, uint8_t blue, const std::string& comment,
                     bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  if (!comment.empty())
    jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                      static_cast<unsigned>(comment.size()));
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[x * 3] = red;
    row[x * 3 + 1] = green;
    row[x * 3 + 2] = blue;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return jpeg;
}

}  // namespace

std::string MakeTestJpeg(int width, int height, uint8_t red, uint8_t green, uint8_t blue, const std::string& comment) {
  return MakeJpeg(width, height, red, green, blue, comment, false);
}

std::string MakeProgressiveTestJpeg(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  return MakeJpeg(width, height, red, green, blue, {}, true);
}

std::string CameraEventComment(const std::string& eventText) {
  std::string comment = "Z\x03";
  comment += eventText;
  comment += '\0';
  return comment;
}

}  // namespace orvo::test
