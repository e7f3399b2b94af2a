// Baseline and progressive JPEG decoding from memory into rows of a given
// stride, over libjpeg-turbo. Errors inside the library come back as
// statuses; nothing ends the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvo::jpeg {

enum JpegStatus {
  JPEG_OK = 0,
  JPEG_ERR_PARAMS = -1,    // a missing source or destination, a bad argument
  JPEG_ERR_BUFFER = -2,    // the destination cannot hold the picture
  JPEG_ERR_DECODE = -3,    // the data is not a JPEG the library can decode
};

enum class JpegColorOrder { BGR, RGB };

class CJPEGDecoder {
 public:
  CJPEGDecoder();
  ~CJPEGDecoder();
  CJPEGDecoder(const CJPEGDecoder&) = delete;
  CJPEGDecoder& operator=(const CJPEGDecoder&) = delete;

  // The compressed picture; not copied, kept until ReadData returns.
  JpegStatus SetSource(const uint8_t* data, size_t size);
  // Reads the header; width and height are written when it was read.
  JpegStatus ReadHeader(int* width, int* height);
  // Rows of `stride` bytes, top-down, 3 channels of 8 bits in `order`;
  // `capacity` is the size of `out` in bytes.
  JpegStatus SetDestination(uint8_t* out, int stride, size_t capacity, JpegColorOrder order);
  // Decodes the whole picture. JPEG_ERR_BUFFER, before writing anything,
  // when stride x height exceeds the capacity or a row does not fit its
  // stride; JPEG_ERR_DECODE also for a picture of more than 64 scans.
  JpegStatus ReadData();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvo::jpeg
