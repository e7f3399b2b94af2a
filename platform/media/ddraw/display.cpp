#include "platform/media/ddraw/display.h"

#include <QImage>
#include <cstring>

#include "platform/base/mutex.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/surface.h"

namespace orvo::ddraw {
namespace {

orvo::platform::Mutex g_capsMutex;
std::optional<DisplayCapabilities> g_testCaps GUARDED_BY(g_capsMutex);

// Blits into `dstRect` of the window surface, clipped by it: a destination
// reaching past the surface is scaled whole into a scratch picture first.
template <class BlitInto>
BlitResult BlitClipped(HWND hwnd, const RECT& dstRect, BlitInto blitInto) {
  const ui::WindowSurfacePtr surface = ui::SurfaceOf(hwnd);
  if (!surface) return BlitResult::Failed;
  if (dstRect.right <= dstRect.left || dstRect.bottom <= dstRect.top) return BlitResult::InvalidRect;
  BlitResult result;
  {
    ui::SurfaceLock lock(*surface);
    if (!lock.owns()) return BlitResult::Failed;  // asked to stop while waiting
    QImage& target = surface->image();
    const QRect wanted(QPoint(dstRect.left, dstRect.top), QPoint(dstRect.right - 1, dstRect.bottom - 1));
    const QRect visible = wanted.intersected(target.rect());
    if (visible == wanted) {
      result = blitInto(target, dstRect);
    } else if (visible.isEmpty()) {
      result = BlitResult::Ok;
    } else {
      QImage scratch(wanted.size(), QImage::Format_RGB32);
      result = blitInto(scratch, RECT{0, 0, wanted.width(), wanted.height()});
      if (result == BlitResult::Ok) {
        const QPoint from = visible.topLeft() - wanted.topLeft();
        for (int row = 0; row < visible.height(); ++row)
          std::memcpy(target.scanLine(visible.top() + row) + static_cast<ptrdiff_t>(visible.left()) * 4,
                      scratch.constScanLine(from.y() + row) + static_cast<ptrdiff_t>(from.x()) * 4,
                      static_cast<size_t>(visible.width()) * 4);
      }
    }
  }
  // On the UI thread the copy is part of a paint, which presents the
  // surface when it ends; asking for another paint would repeat forever.
  if (result == BlitResult::Ok && !ui::IsUiThread()) ui::InvalidateFromAnyThread(hwnd);
  return result;
}

}  // namespace

DisplayCapabilities QueryDisplayCapabilities() {
  orvo::platform::MutexLock lock(g_capsMutex);
  if (g_testCaps) return *g_testCaps;
  return DisplayCapabilities{false, true};
}

void SetDisplayCapabilitiesForTesting(std::optional<DisplayCapabilities> caps) {
  orvo::platform::MutexLock lock(g_capsMutex);
  g_testCaps = caps;
}

int DisplayBitsPerPixel() { return 32; }

OffscreenPicture::OffscreenPicture(int width, int height)
    : image_(std::make_shared<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)) {
  image_->fill(0xFF000000u);
}

bool GetWindowClientSize(HWND hwnd, int* width, int* height) {
  const ui::WindowSurfacePtr surface = ui::SurfaceOf(hwnd);
  if (!surface) return false;
  // Called on the renderer's worker: the wait watches its alive flag.
  ui::SurfaceLock lock(*surface);
  if (!lock.owns()) return false;
  const QImage& image = surface->image();
  *width = image.width();
  *height = image.height();
  return true;
}

BlitResult PresentToWindow(HWND hwnd, const QImage& src, const RECT& srcRect, const RECT& dstRect,
                           Blitter& blitter) {
  return BlitClipped(hwnd, dstRect, [&](QImage& target, const RECT& r) { return blitter.Blit(src, srcRect, target, r); });
}

BlitResult PresentToWindow(HWND hwnd, VideoSurface& src, const RECT& srcRect, const RECT& dstRect,
                           Blitter& blitter) {
  return BlitClipped(hwnd, dstRect, [&](QImage& target, const RECT& r) { return blitter.Blit(src, srcRect, target, r); });
}

}  // namespace orvo::ddraw
