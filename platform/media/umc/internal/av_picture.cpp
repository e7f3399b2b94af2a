/*
 * Converts between the kit's colour formats and libav pixel formats in both directions, and
 * presents a VideoData's planes as an AvPicture in libav's plane order. AvFormatOf supplies the
 * format for ToAvPicture, while ColorFormatOf maps a decoded frame's format back and folds the
 * full-range variants into a flag.
 */
#include "platform/media/umc/internal/av_picture.h"

#include <utility>

namespace UMC::detail {

AVPixelFormat AvFormatOf(ColorFormat format) {
  switch (format) {
    case YV12:
    case YUV420:
      return AV_PIX_FMT_YUV420P;
    case NV12:
      return AV_PIX_FMT_NV12;
    case YUY2:
      return AV_PIX_FMT_YUYV422;
    case UYVY:
      return AV_PIX_FMT_UYVY422;
    case RGB565:
      return AV_PIX_FMT_RGB565LE;
    case YUV422:
      return AV_PIX_FMT_YUV422P;
    case YUV444:
      return AV_PIX_FMT_YUV444P;
    case GRAY:
      return AV_PIX_FMT_GRAY8;
  }
  // Reached only for a value outside the enum.
  return AV_PIX_FMT_NONE;
}

bool ToAvPicture(const VideoData& picture, AvPicture* out) {
  if (!picture.HasPlanes()) return false;
  out->format = AvFormatOf(picture.GetColorFormat());
  if (out->format == AV_PIX_FMT_NONE) return false;
  for (int i = 0; i < picture.GetNumPlanes(); ++i) {
    out->data[i] = picture.GetPlanePointer(i);
    out->linesize[i] = picture.GetPlanePitch(i);
  }
  // YV12 stores V before U; the swap puts U at index 1 and V at 2, so YV12 and YUV420 pictures
  // yield the same layout.
  if (picture.GetColorFormat() == YV12) {
    std::swap(out->data[1], out->data[2]);
    std::swap(out->linesize[1], out->linesize[2]);
  }
  out->width = picture.GetWidth();
  out->height = picture.GetHeight();
  out->fullRange = picture.IsFullRange();
  return true;
}

bool ColorFormatOf(int avFormat, ColorFormat* format, bool* fullRange) {
  *fullRange = false;
  switch (avFormat) {
    // The J variants share the layout of the plain format: they set the flag, then fall through to
    // it.
    case AV_PIX_FMT_YUVJ420P:
      *fullRange = true;
      [[fallthrough]];
    case AV_PIX_FMT_YUV420P:
      *format = YUV420;
      return true;
    case AV_PIX_FMT_YUVJ422P:
      *fullRange = true;
      [[fallthrough]];
    case AV_PIX_FMT_YUV422P:
      *format = YUV422;
      return true;
    case AV_PIX_FMT_YUVJ444P:
      *fullRange = true;
      [[fallthrough]];
    case AV_PIX_FMT_YUV444P:
      *format = YUV444;
      return true;
    case AV_PIX_FMT_GRAY8:
      *format = GRAY;
      return true;
    case AV_PIX_FMT_NV12:
      *format = NV12;
      return true;
    // Here *format is left unwritten.
    default:
      return false;
  }
}

}  // namespace UMC::detail
