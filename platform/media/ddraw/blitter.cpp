/*
 * Converts and scales pictures into rectangles of 32-bit QImages. Impl keeps a cached swscale
 * context and a Yuv420Scaler between calls; its Scale sends formats that Yuv420Scaler::Handles
 * accepts to that scaler and everything else through swscale into BGRA. The surface Blit locks the
 * surface for reading, points each plane at the even-aligned source corner, puts YV12's planes in
 * U-then-V order, scales, and unlocks. The picture Blit copies rows when the sizes match and
 * otherwise scales through the same swscale path.
 */
#include "platform/media/ddraw/blitter.h"

#include <QImage>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/ddraw/internal/yuv420_scaler.h"
#include "platform/media/umc/internal/av_picture.h"

namespace orvo::ddraw {
namespace {

// Bilinear filtering of the fast kind: scaling happens for every picture
// of every tile, so speed comes before the last bit of smoothness.
constexpr int kScaleFlags = SWS_FAST_BILINEAR;

// Right and bottom are exclusive: for a 640-wide picture, right 640 is inside; an empty or
// inverted rectangle is not.
bool Inside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height && r.right > r.left && r.bottom > r.top;
}

// Four bytes per pixel; callers check that the image depth is 32 before using it.
uint8_t* PixelAt(QImage& image, int x, int y) { return image.scanLine(y) + static_cast<ptrdiff_t>(x) * 4; }

}  // namespace

struct Blitter::Impl {
  SwsContext* scaler = nullptr;
  detail::Yuv420Scaler yuv420;
  ~Impl() { sws_freeContext(scaler); }

  // The whole srcWidth x srcHeight source is scaled to the size of dstRect and written in place
  // through dst's row stride.
  bool Scale(AVPixelFormat srcFormat, const uint8_t* const srcData[4], const int srcLines[4], int srcWidth,
             int srcHeight, QImage& dst, const RECT& dstRect) {
    const int width = dstRect.right - dstRect.left;
    const int height = dstRect.bottom - dstRect.top;
    // The result of this path is always reported as success.
    if (detail::Yuv420Scaler::Handles(srcFormat)) {
      yuv420.Scale(srcFormat, srcData, srcLines, srcWidth, srcHeight, PixelAt(dst, dstRect.left, dstRect.top),
                   static_cast<int>(dst.bytesPerLine()), width, height);
      return true;
    }
    // Reused while sizes, formats and flags stay the same, rebuilt otherwise; the context persists
    // in Impl across calls.
    scaler = sws_getCachedContext(scaler, srcWidth, srcHeight, srcFormat, width, height, AV_PIX_FMT_BGRA, kScaleFlags,
                                  nullptr, nullptr, nullptr);
    if (!scaler) return false;
    if (srcFormat != AV_PIX_FMT_BGRA) {
      const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
      // Studio-range BT.601 input (range 0) to full-range output (range 1), brightness 0, contrast
      // and saturation 1 << 16, that is 1.0 in 16.16.
      sws_setColorspaceDetails(scaler, bt601, 0, bt601, 1, 0, 1 << 16, 1 << 16);
    }
    uint8_t* dstData[4] = {PixelAt(dst, dstRect.left, dstRect.top), nullptr, nullptr, nullptr};
    const int dstLines[4] = {static_cast<int>(dst.bytesPerLine()), 0, 0, 0};
    // The source goes in as one slice; sws_scale returns the output height, so 0 means nothing was
    // written.
    return sws_scale(scaler, srcData, srcLines, 0, srcHeight, dstData, dstLines) > 0;
  }
};

Blitter::Blitter() : impl_(std::make_unique<Impl>()) {}
Blitter::~Blitter() = default;

BlitResult Blitter::Blit(VideoSurface& src, const RECT& srcRect, QImage& dst, const RECT& dstRect) {
  if (dst.depth() != 32 || !Inside(srcRect, src.width(), src.height()) || !Inside(dstRect, dst.width(), dst.height()))
    return BlitResult::InvalidRect;
  SurfaceLock lock;
  const LockResult locked = src.LockRead(&lock);
  // Only a lock held by a writer maps to Busy; any other lock failure is Failed.
  if (locked != LockResult::Ok) return locked == LockResult::Busy ? BlitResult::Busy : BlitResult::Failed;

  uint8_t* planes[3];
  int pitches[3];
  const int count = src.Planes(lock.address, planes, pitches);
  UMC::ColorFormatLayout layout;
  UMC::LayoutOf(src.format(), &layout);
  // Chroma is subsampled, so the source rectangle starts on even samples.
  const int x = srcRect.left & ~1;
  const int y = srcRect.top & ~1;
  const uint8_t* data[4] = {nullptr, nullptr, nullptr, nullptr};
  int lines[4] = {0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const UMC::PlaneShape& shape = layout.plane[i];
    const int bytesPerGroup = shape.bytesPerPixel;
    // Plane shifts scale the corner per plane, e.g. a chroma plane with widthShift 1 starts at x =
    // 4 >> 1 = 2 groups.
    data[i] = planes[i] + static_cast<ptrdiff_t>(y >> shape.heightShift) * pitches[i] +
              static_cast<ptrdiff_t>(x >> shape.widthShift) * bytesPerGroup;
    lines[i] = pitches[i];
  }
  if (src.format() == UMC::YV12) {
    // YV12 keeps V before U, so the planes are swapped into U, V order.
    std::swap(data[1], data[2]);
    std::swap(lines[1], lines[2]);
  }
  const bool ok = impl_->Scale(UMC::detail::AvFormatOf(src.format()), data, lines, srcRect.right - x,
                               srcRect.bottom - y, dst, dstRect);
  // Unlocked after scaling whether or not it succeeded.
  src.UnlockRead();
  return ok ? BlitResult::Ok : BlitResult::Failed;
}

BlitResult Blitter::Blit(const QImage& src, const RECT& srcRect, QImage& dst, const RECT& dstRect) {
  if (src.depth() != 32 || dst.depth() != 32 || !Inside(srcRect, src.width(), src.height()) ||
      !Inside(dstRect, dst.width(), dst.height()))
    return BlitResult::InvalidRect;
  const int width = srcRect.right - srcRect.left;
  const int height = srcRect.bottom - srcRect.top;
  // Same size: plain row copies, no conversion.
  if (width == dstRect.right - dstRect.left && height == dstRect.bottom - dstRect.top) {
    for (int row = 0; row < height; ++row)
      std::memcpy(PixelAt(dst, dstRect.left, dstRect.top + row),
                  src.constScanLine(srcRect.top + row) + static_cast<ptrdiff_t>(srcRect.left) * 4,
                  static_cast<size_t>(width) * 4);
    return BlitResult::Ok;
  }
  // Picture to picture through the scaler, wholly on the calling thread:
  // Qt's smooth scaling would hand rows of large pictures to its own thread
  // pool, outside the renderer's locks.
  const uint8_t* const data[4] = {src.constScanLine(srcRect.top) + static_cast<ptrdiff_t>(srcRect.left) * 4, nullptr,
                                  nullptr, nullptr};
  const int lines[4] = {static_cast<int>(src.bytesPerLine()), 0, 0, 0};
  // The source is already 32-bit, so it goes into the scaler as BGRA and the colour-space set-up
  // is skipped.
  return impl_->Scale(AV_PIX_FMT_BGRA, data, lines, width, height, dst, dstRect) ? BlitResult::Ok
                                                                                  : BlitResult::Failed;
}

}  // namespace orvo::ddraw
