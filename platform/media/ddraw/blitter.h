// Blits with colour conversion and scaling: a rectangle of a video surface
// into a rectangle of a 32-bit picture, and picture to picture. Each
// Blitter keeps its scaler set-up between calls, so give each path of a
// renderer its own.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"
#include "platform/media/ddraw/video_surface.h"

class QImage;

namespace orvo::ddraw {

enum class BlitResult { Ok, InvalidRect, Busy, Failed };

class Blitter {
 public:
  Blitter();
  ~Blitter();
  Blitter(const Blitter&) = delete;
  Blitter& operator=(const Blitter&) = delete;

  // YUV to RGB (ITU-R BT.601, studio range). The source rectangle must lie
  // inside the surface and the destination inside the picture, both
  // non-empty, else InvalidRect; Busy while a writer holds the surface.
  BlitResult Blit(VideoSurface& src, const RECT& srcRect, QImage& dst, const RECT& dstRect);
  // Picture to picture (32 bits), the same rules; the two may not overlap.
  BlitResult Blit(const QImage& src, const RECT& srcRect, QImage& dst, const RECT& dstRect);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvo::ddraw
