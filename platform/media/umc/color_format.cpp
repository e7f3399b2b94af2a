/*
 * Gives each colour format its plane count and, per plane, the width and height shifts and bytes
 * per sample group that PlaneWidth and PlaneHeight turn into plane sizes.
 */
#include "platform/media/umc/color_format.h"

namespace UMC {

bool LayoutOf(ColorFormat format, ColorFormatLayout* layout) {
  switch (format) {
    case YV12:
    case YUV420: *layout = {3, {{0, 0, 1}, {1, 1, 1}, {1, 1, 1}}}; return true;
    case NV12: *layout = {2, {{0, 0, 1}, {1, 1, 2}, {}}}; return true;
    case YUY2:
    case UYVY:
    case RGB565: *layout = {1, {{0, 0, 2}, {}, {}}}; return true;
    case YUV422: *layout = {3, {{0, 0, 1}, {1, 0, 1}, {1, 0, 1}}}; return true;
    case YUV444: *layout = {3, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}; return true;
    case GRAY: *layout = {1, {{0, 0, 1}, {}, {}}}; return true;
  }
  // A value outside the enum leaves *layout unwritten.
  return false;
}

}  // namespace UMC
