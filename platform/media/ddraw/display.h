// The display side of the video surfaces: what the display offers, the
// off-screen picture with its DC, and the final copy into a window.
#pragma once

#include <memory>
#include <optional>

#include "platform/base/wintypes.h"
#include "platform/media/ddraw/blitter.h"
#include "platform/ui/gdi/image_dc.h"

namespace orvo::ddraw {

struct DisplayCapabilities {
  bool overlay = false;     // hardware overlays
  bool fourccBlit = false;  // blits that convert FourCC surfaces
};

// Software surfaces: no overlays, converting blits always.
DisplayCapabilities QueryDisplayCapabilities();
// Tests may pretend another display; nullopt restores the real answer.
void SetDisplayCapabilitiesForTesting(std::optional<DisplayCapabilities> caps);

// The display's bits per pixel.
int DisplayBitsPerPixel();

// An off-screen 32-bit picture of a fixed size; black at first.
class OffscreenPicture {
 public:
  OffscreenPicture(int width, int height);
  QImage& image() { return *image_; }
  // A DC drawing into the picture; the caller keeps the picture to itself
  // while the DC lives.
  std::unique_ptr<CImageDC> GetDC() { return std::make_unique<CImageDC>(image_); }

 private:
  std::shared_ptr<QImage> image_;
};

// The size of a window's client area (its retained surface); false when
// the window is gone, or when the calling worker was stopped while it
// waited for the surface.
bool GetWindowClientSize(HWND hwnd, int* width, int* height);

// The final copy: `srcRect` of `src` scaled into `dstRect` (client
// coordinates) of the window's retained surface, clipped to it, under the
// surface lock; then, off the UI thread, a repaint is scheduled (on the UI
// thread the copy belongs to a paint, which presents the surface). Never
// touches a widget, so it runs on the decode thread. InvalidRect when a rectangle is empty or the
// source rectangle lies outside `src`; Failed when the window is gone.
BlitResult PresentToWindow(HWND hwnd, const QImage& src, const RECT& srcRect, const RECT& dstRect, Blitter& blitter);
// The same from a video surface (the zoomed picture).
BlitResult PresentToWindow(HWND hwnd, VideoSurface& src, const RECT& srcRect, const RECT& dstRect, Blitter& blitter);

}  // namespace orvo::ddraw
