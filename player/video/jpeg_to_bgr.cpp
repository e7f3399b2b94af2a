/*
 * Decodes one JPEG held in memory into the caller's buffer: the decoder takes the source, reads
 * the header for the size, then decodes BGR rows at a stride padded to four bytes.
 */
#include "player/video/jpeg_to_bgr.h"

#include "platform/media/jpeg/jpeg_decoder.h"

using orvo::jpeg::CJPEGDecoder;
using orvo::jpeg::JPEG_OK;

int DecodeJpegToBgr(const uint8_t* data, int size, uint8_t* output, size_t capacity, int* width, int* height) {
  if (!data || size <= 0 || !output || !width || !height) return 0;
  CJPEGDecoder decoder;
  if (decoder.SetSource(data, static_cast<size_t>(size)) != JPEG_OK) return 0;
  if (decoder.ReadHeader(width, height) != JPEG_OK) return 0;
  // Rounds width x 3 up to a multiple of 4: width 5 gives 15 bytes, stored in 16.
  const int stride = (*width * 3 + 3) & ~3;
  if (decoder.SetDestination(output, stride, capacity, orvo::jpeg::JpegColorOrder::BGR) != JPEG_OK) return 0;
  return decoder.ReadData() == JPEG_OK ? 1 : 0;
}
