#include "player/video/jpeg_file_writer.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <sys/stat.h>

namespace {

constexpr int kSnapshotQuality = 85;

// The library's own fatal-error handler ends the process; a full disk must
// not end the player, so errors come back here by a jump.
struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void ReturnToWriter(j_common_ptr info) {
  (*info->err->output_message)(info);
  std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}

// Runs the compression; false when the library reported an error. Kept
// apart so that no object with a destructor lives across the jump.
bool Compress(jpeg_compress_struct& info, JumpingErrors& errors, FILE* file, int width, int height,
              const unsigned char* pixels) {
  if (setjmp(errors.jump)) return false;
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kSnapshotQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * rowBytes);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

int SaveJpegFile(int width, const char* path, int height, const unsigned char* pixels) {
  if (!path || !pixels || width <= 0 || height <= 0) return -1;
  jpeg_compress_struct info{};
  JumpingErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ReturnToWriter;
  jpeg_create_compress(&info);
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    std::fprintf(stderr, "can't open %s\n", path);
    jpeg_destroy_compress(&info);
    return -1;
  }
  struct stat status {};
  // Only a file of our own is removed after a failure, never a device.
  const bool regular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
  bool written = Compress(info, errors, file, width, height, pixels);
  jpeg_destroy_compress(&info);
  // The stdio destination leaves the last bytes in the stream's buffer:
  // only the close tells whether they reached the disk.
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "can't write %s\n", path);
    if (regular) std::remove(path);
    return -1;
  }
  return 1;
}
