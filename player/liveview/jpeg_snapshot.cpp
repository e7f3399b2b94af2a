/*
 * Compresses an RGB picture into a JPEG file through libjpeg. The library's error exit is
 * redirected with setjmp/longjmp, so any library error lands back in the writer. The writer then
 * closes and deletes the file and returns -1 instead of ending the process.
 */
#include "player/liveview/jpeg_snapshot.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

namespace {

// The manager comes first, so the library's err pointer, which points at it, is also the address
// of the whole struct that OnJpegError casts back to reach the jump buffer.
struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// A library error returns to the writer instead of ending the process.
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1); }

}  // namespace

int WriteJpegSnapshot(const std::string& path, int width, int height, const uint8_t* rgb) {
  if (width <= 0 || height <= 0 || !rgb) return -1;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "can't open %s\n", path.c_str());
    return -1;
  }
  jpeg_compress_struct info{};
  ErrorExit error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = &OnJpegError;
  // setjmp returns 0 on the first pass. A nonzero return means OnJpegError jumped back here from
  // inside a library call, so the compressor is destroyed and the half-written file is closed and
  // removed.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::fclose(file);
    std::remove(path.c_str());
    return -1;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Each row is width x 3 bytes, so for width 640, scanline 2 starts at byte 3840. JSAMPROW is a
    // non-const pointer type, which is why the const is cast away.
    JSAMPROW row = const_cast<uint8_t*>(rgb) + static_cast<size_t>(info.next_scanline) * width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // A failed close can leave data unwritten, so the file is deleted in that case as well.
  const bool closed = std::fclose(file) == 0;
  if (!closed) std::remove(path.c_str());
  return closed ? 1 : -1;
}
