// A VideoData seen as libav planes. Internal to the media kit.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "platform/media/umc/media_data.h"

namespace UMC::detail {

struct AvPicture {
  AVPixelFormat format = AV_PIX_FMT_NONE;
  uint8_t* data[4] = {nullptr, nullptr, nullptr, nullptr};
  int linesize[4] = {0, 0, 0, 0};
  int width = 0;
  int height = 0;
  bool fullRange = false;
};

// The libav pixel format of a colour format (YV12 is planar 4:2:0 with the
// chroma planes swapped); AV_PIX_FMT_NONE when libav has none.
AVPixelFormat AvFormatOf(ColorFormat format);
// The planes of `picture` in libav order; false without planes or format.
bool ToAvPicture(const VideoData& picture, AvPicture* out);
// The colour format of a decoded libav format (full-range variants set
// `fullRange`); false for formats the kit does not handle (high depths).
bool ColorFormatOf(int avFormat, ColorFormat* format, bool* fullRange);

}  // namespace UMC::detail
