/*
 * Wraps libjpeg decompression in calls that return statuses. SetSource and ReadHeader must precede
 * ReadData, and so must SetDestination. Library errors longjmp back into the call that set the
 * jump, which aborts and returns JPEG_ERR_DECODE. A progress hook fails pictures with too many
 * scans the same way.
 */
#include "platform/media/jpeg/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace orvo::jpeg {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// This replaces error_exit, which would otherwise end the process. The cast holds because base is
// the first member and info->err points at it.
void ExitByJump(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(errors->jump, 1);
}

// Warning and trace messages are dropped instead of printed.
void Silent(j_common_ptr) {}

// Real progressive pictures have about ten scans and cameras send one. The
// library sets no limit, and every scan walks every block of the picture,
// so a part padded with thousands of tiny scans would hold a decode thread
// for seconds; past this many the picture is refused as undecodable.
constexpr int kMaxScans = 64;

// libjpeg calls this during decompression; a scan number past kMaxScans fails through the same
// jump as an error.
void EndAfterTooManyScans(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
    ExitByJump(info);
}

}  // namespace

struct CJPEGDecoder::Impl {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  jpeg_progress_mgr progress{};
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool headerRead = false;
  uint8_t* out = nullptr;
  int stride = 0;
  size_t capacity = 0;
  JpegColorOrder order = JpegColorOrder::BGR;

  // The error manager is set before jpeg_create_decompress, since creation may itself report
  // errors.
  Impl() {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitByJump;
    errors.base.output_message = Silent;
    jpeg_create_decompress(&info);
    progress.progress_monitor = EndAfterTooManyScans;
    info.progress = &progress;
  }
  ~Impl() { jpeg_destroy_decompress(&info); }
};

CJPEGDecoder::CJPEGDecoder() : impl_(std::make_unique<Impl>()) {}
CJPEGDecoder::~CJPEGDecoder() = default;

JpegStatus CJPEGDecoder::SetSource(const uint8_t* data, size_t size) {
  if (!data || size == 0) return JPEG_ERR_PARAMS;
  // Resets a decompression left mid-way by an earlier picture.
  jpeg_abort_decompress(&impl_->info);
  impl_->data = data;
  impl_->size = size;
  impl_->headerRead = false;
  return JPEG_OK;
}

JpegStatus CJPEGDecoder::ReadHeader(int* width, int* height) {
  Impl& d = *impl_;
  if (!d.data || !width || !height) return JPEG_ERR_PARAMS;
  // setjmp returns nonzero when ExitByJump jumps back. The frame must still be live then, so each
  // call that enters the library sets its own jump.
  if (setjmp(d.errors.jump)) {
    jpeg_abort_decompress(&d.info);
    return JPEG_ERR_DECODE;
  }
  jpeg_mem_src(&d.info, d.data, static_cast<unsigned long>(d.size));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return JPEG_ERR_DECODE;
  d.headerRead = true;
  *width = static_cast<int>(d.info.image_width);
  *height = static_cast<int>(d.info.image_height);
  return JPEG_OK;
}

JpegStatus CJPEGDecoder::SetDestination(uint8_t* out, int stride, size_t capacity, JpegColorOrder order) {
  if (!out || stride <= 0) return JPEG_ERR_PARAMS;
  impl_->out = out;
  impl_->stride = stride;
  impl_->capacity = capacity;
  impl_->order = order;
  return JPEG_OK;
}

JpegStatus CJPEGDecoder::ReadData() {
  Impl& d = *impl_;
  if (!d.headerRead || !d.out) return JPEG_ERR_PARAMS;
  const size_t rowBytes = static_cast<size_t>(d.info.image_width) * 3;
  // Checked before decoding: a width of 100 needs 300 bytes a row, and a stride of 304 at height
  // 50 needs a capacity of 15200.
  if (rowBytes > static_cast<size_t>(d.stride) ||
      static_cast<size_t>(d.stride) * d.info.image_height > d.capacity)
    return JPEG_ERR_BUFFER;
  if (setjmp(d.errors.jump)) {
    jpeg_abort_decompress(&d.info);
    return JPEG_ERR_DECODE;
  }
  // The output color space takes effect only when set between the header read and
  // jpeg_start_decompress.
  d.info.out_color_space = d.order == JpegColorOrder::BGR ? JCS_EXT_BGR : JCS_RGB;
  jpeg_start_decompress(&d.info);
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = d.out + static_cast<size_t>(d.info.output_scanline) * static_cast<size_t>(d.stride);
    jpeg_read_scanlines(&d.info, &row, 1);
  }
  jpeg_finish_decompress(&d.info);
  // Another ReadData needs a fresh ReadHeader first.
  d.headerRead = false;
  return JPEG_OK;
}

}  // namespace orvo::jpeg
